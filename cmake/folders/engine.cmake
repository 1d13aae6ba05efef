# The engine alone speaks to the platform libraries; its headers name none of them.
target_include_directories(corvel_engine PUBLIC ${CMAKE_BINARY_DIR}/generated)
target_link_libraries(corvel_engine
    PUBLIC fmt::fmt glm::glm pugixml::pugixml
    PRIVATE SDL2::SDL2 PNG::PNG Freetype::Freetype PkgConfig::HARFBUZZ ICU::uc ICU::i18n ZLIB::ZLIB
            Boost::json)
# The secret service's library is loaded only where a session may hold the service; only its headers are
# needed to build.
target_include_directories(corvel_engine PRIVATE ${LIBSECRET_INCLUDE_DIRS})
target_link_libraries(corvel_engine PRIVATE ${CMAKE_DL_LIBS})

# The library for secure connections, the one part of the program that links the TLS library: the engine
# loads it from beside the program at the first secure address (engine/net/SecureChannels.h), so that a
# game on the loopback address neither maps nor starts TLS. Any program with the engine builds it.
file(GLOB tls_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/engine/tls/*.cpp)
add_library(corvel_tls MODULE ${tls_sources})
set_target_properties(corvel_tls PROPERTIES OUTPUT_NAME corvel-tls
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(corvel_tls PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_link_libraries(corvel_tls PRIVATE fmt::fmt OpenSSL::SSL OpenSSL::Crypto)
add_dependencies(corvel_engine corvel_tls)
