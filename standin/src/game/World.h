#pragma once

#include <array>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace corvel::standin {

/// The sample world: the 31 books and pages of game content, each as the JSON that the client reads,
/// packed once for sending, with a hash that changes when its text does; the state of a new player; and
/// the battles fought at instance nodes, which the server builds and the client only receives.
class World {
public:
    /// The entry names, in the order in which the client keeps them.
    static const std::array<std::string_view, 31> ENTRY_NAMES;

    struct Entry {
        std::string name;
        boost::json::value json;
        std::vector<std::uint8_t> packed;
        std::string hash;
    };

    /// Reads codex/<name>.json for every entry and new-player.json from the folder; a named start lays
    /// starts/<start>.json over the new player, member by member (objects merged, other values replaced).
    /// Throws std::runtime_error naming the file when one is missing or is not JSON, and for a start name
    /// that is not lower-case letters, digits and dashes.
    explicit World(const std::filesystem::path& contentFolder, std::string_view start = {});

    const std::vector<Entry>& Entries() const { return entries; }
    const Entry* FindEntry(std::string_view name) const;

    /// The record under the id in a book, or none.
    const boost::json::object* Record(std::string_view book, std::string_view id) const;
    /// The whole book, or none when the name is not a book.
    const boost::json::object* Book(std::string_view book) const;
    /// The content record of an item of the type ("Ally", "Currency", ...), or none.
    const boost::json::object* Item(std::string_view itemType, std::string_view itemID) const;
    /// The book that holds the items of the type, or empty when the type names none.
    static std::string_view BookOfItemType(std::string_view itemType);

    /// The state that a new player starts with, in the stand-in's own form, the start laid over it.
    const boost::json::object& NewPlayer() const { return newPlayer; }
    /// The battle fought at instance nodes of this battle id, from battles.json: {"assetID", "board",
    /// "waves": [[{"template", "x", "y", "abilities"}]]}; none for an unknown id.
    const boost::json::object* Battle(std::string_view battleID) const;
    /// The guilds of the sample world, by id, from guilds.json: each {"name", "level", "entryProcess",
    /// "recruitmentMessage", "announcementMessage", "members": [{"charID", "name", "level", "rank"}]}.
    const boost::json::object& SampleGuilds() const { return guilds; }
    /// The daily log-in rewards, from daily-login.json: {"days": [{"dayNumber", "items": [{"item",
    /// "quantity"}], "lootPoolID"}], "eventRewards": [{"item", "quantity"}]}, the days in calendar order and
    /// the event rewards given with each day's; empty when the world gives none.
    const boost::json::object& DailyLogin() const { return dailyLogin; }
    /// The shop's calendar, from shop-calendar.json: {"entries": [{"pkgID", "bannerFlag", "startsIn",
    /// "endsIn"}]}, the bounds in seconds from the moment the calendar is asked for (negative: past), each
    /// left out for no bound; empty when the world dates no offer.
    const boost::json::object& ShopCalendar() const { return shopCalendar; }

private:
    std::vector<Entry> entries;
    boost::json::object newPlayer;
    boost::json::object battles;
    boost::json::object guilds;
    boost::json::object dailyLogin;
    boost::json::object shopCalendar;
};

}  // namespace corvel::standin
