# The engine alone speaks to the platform libraries; its headers name none of them.
target_include_directories(corvel_engine PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(corvel_engine
    PUBLIC fmt::fmt glm::glm pugixml::pugixml
    PRIVATE SDL2::SDL2 PNG::PNG CURL::libcurl Freetype::Freetype PkgConfig::HARFBUZZ
            PkgConfig::OPENAL PkgConfig::LIBSECRET PkgConfig::LIBZIP ICU::uc ICU::i18n
            OpenSSL::SSL OpenSSL::Crypto ZLIB::ZLIB Boost::json)
