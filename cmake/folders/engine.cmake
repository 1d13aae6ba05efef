# The engine alone speaks to the platform libraries; its headers name none of them.
target_include_directories(corvel_engine PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(corvel_engine
    PUBLIC fmt::fmt glm::glm pugixml::pugixml
    PRIVATE SDL2::SDL2 PNG::PNG CURL::libcurl Freetype::Freetype PkgConfig::HARFBUZZ
            PkgConfig::LIBZIP ICU::uc ICU::i18n
            OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Boost::json)
# The secret service's library is loaded only where a session may hold the service; only its headers are
# needed to build.
target_include_directories(corvel_engine PRIVATE ${LIBSECRET_INCLUDE_DIRS})
target_link_libraries(corvel_engine PRIVATE ${CMAKE_DL_LIBS})
