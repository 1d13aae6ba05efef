/*
 * Checks when the caches answer, raise their event and let go of a record. Single-record caches
 * live in holders reached through Instance, and the dictionary at the end is a local object keyed
 * by id. The tests on the holders expect to find them empty at the start.
 */
#include <gtest/gtest.h>

#include "data/DataFixture.h"
#include "data/caches/ContentCaches.h"

namespace corvel {
namespace {

std::shared_ptr<ProvinceContentData> Province(std::string id) {
    auto province = std::make_shared<ProvinceContentData>();
    province->provinceID = std::move(id);
    return province;
}

class CacheTest : public testing::DataTest {};

TEST_F(CacheTest, AKeyedCacheAnswersOnlyForTheKeyOfItsRecord) {
    auto& cache = ContentCaches::Instance().ProvinceCache;
    EXPECT_EQ(cache.GetCachedData("p1"), nullptr);
    cache.StoreData(Province("p1"));
    // The cache holds one record, and a lookup by key compares that key with the record's own id.
    // A mismatch gives null, so a caller never receives the province of another id.
    EXPECT_EQ(cache.GetCachedData("p2"), nullptr);
    ASSERT_NE(cache.GetCachedData("p1"), nullptr);
    EXPECT_EQ(cache.GetCachedData("p1")->provinceID, "p1");
}

TEST_F(CacheTest, StoringRaisesOnceAndClearingRaisesNothing) {
    auto& cache = ContentCaches::Instance().ProvinceCache;
    int stores = 0;
    cache.OnStoreData.Add([&] { ++stores; });
    cache.StoreData(Province("p1"));
    EXPECT_EQ(stores, 1);
    EXPECT_TRUE(cache.HasCachedData());
    // An empty string, no string and a null record each count as clearing. A listener on
    // OnStoreData therefore isn't told when the data goes away.
    cache.StoreJson(std::string());
    cache.StoreJson(std::nullopt);
    cache.StoreData(nullptr);
    EXPECT_EQ(stores, 1);
    EXPECT_FALSE(cache.HasCachedData());
    EXPECT_EQ(cache.GetCachedData(), nullptr);
}

TEST_F(CacheTest, ClearingTheHoldersLeavesOldSubscriptionsOnTheOldSlots) {
    auto& old = StateCaches::Instance().ProvinceCache;
    int stores = 0;
    old.OnStoreData.Add([&] { ++stores; });
    // Clear swaps in new slots, so a reference fetched earlier no longer sees what is stored
    // through Instance.
    StateCaches::Clear();
    auto& fresh = StateCaches::Instance().ProvinceCache;
    EXPECT_NE(&old, &fresh);
    fresh.StoreData(std::make_shared<ProvinceStateData>());
    EXPECT_EQ(stores, 0);
    old.OnStoreData.Clear();  // the old slot is still there to unsubscribe from
}

TEST(CacheDictionary, StoresByIdAndClearsOnlyWhatItHolds) {
    CacheDictionary<TownContentData> towns;
    towns.StoreData("a", std::make_shared<TownContentData>());
    EXPECT_TRUE(towns.HasCachedData("a"));
    EXPECT_FALSE(towns.Clear("b"));
    // Storing null under an id removes the entry, so HasCachedData does not report an id that has
    // no record behind it.
    towns.StoreData("a", nullptr);
    EXPECT_FALSE(towns.HasCachedData("a"));
    towns.StoreData("a", std::make_shared<TownContentData>());
    towns.StoreData("b", std::make_shared<TownContentData>());
    towns.ClearAll();
    EXPECT_EQ(towns.GetCachedData("b"), nullptr);
}

}  // namespace
}  // namespace corvel
