target_link_libraries(corvel_foundation PUBLIC Boost::json PRIVATE ZLIB::ZLIB ICU::uc ICU::i18n)
