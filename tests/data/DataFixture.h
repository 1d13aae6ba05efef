/*
 * Gives data tests a fresh application with the data types registered, plus helpers that build
 * records and load them into a codex book.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/DataTypes.h"
#include "data/codex/Codex.h"
#include "engine/core/Application.h"

namespace corvel::testing {

/// A fresh application, so that the codex, the caches and the clock start empty for every test.
class DataTest : public ::testing::Test {
protected:
    // The types are registered on the finished application, so app has to be constructed first.
    DataTest() : app(engine::Application::Options{{}, 1, true}) { RegisterDataTypes(app); }

    // Works for record types that have itemID, displayName and assetID.
    template <class T>
    static std::shared_ptr<T> Record(std::string id, std::string name = "", std::string asset = "") {
        auto record = std::make_shared<T>();
        record->itemID = std::move(id);
        record->displayName = std::move(name);
        record->assetID = std::move(asset);
        return record;
    }

    // Records are keyed by itemID, and of two with the same ID the later argument wins.
    template <class BookT, class... Records>
    static void Fill(BookT& book, Records... records) {
        typename BookT::Content content;
        (content.insert_or_assign(records->itemID, records), ...);
        book.SetContent(std::move(content));
    }

    engine::Application app;
};

}  // namespace corvel::testing
