#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Http.h"

namespace corvel::standin {

/// The web site's support form: it takes a ticket posted as a URL-encoded form, answers
/// {"success": true} or {"success": false, "error": reason}, and keeps every ticket, one JSON line each,
/// in the data folder.
class SupportDesk {
public:
    static constexpr std::string_view PATH = "/support/support.php";
    using Ticket = std::map<std::string, std::string, std::less<>>;

    explicit SupportDesk(std::filesystem::path dataFolder);

    /// The answer for the support address; none for other paths.
    std::optional<HttpAnswer> Handle(const HttpRequest& request);
    std::vector<Ticket> Tickets() const;

private:
    HttpAnswer Submit(const HttpRequest& request);

    std::filesystem::path file;
    mutable std::mutex lock;
    std::vector<Ticket> tickets;
};

/// The fields of an "application/x-www-form-urlencoded" body; none when it cannot be read.
std::optional<SupportDesk::Ticket> ParseForm(std::string_view body);

}  // namespace corvel::standin
