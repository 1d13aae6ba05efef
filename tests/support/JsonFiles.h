#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>

#include <boost/json.hpp>

namespace corvel::testing {

/// A JSON file of a copied sample world, read whole.
inline boost::json::value ReadJson(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return boost::json::parse(text.str());
}

/// Writes the JSON over the file.
inline void WriteJson(const std::filesystem::path& file, const boost::json::value& json) {
    std::ofstream(file, std::ios::trunc) << boost::json::serialize(json);
}

}  // namespace corvel::testing
