#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/net/DataFiles.h"
#include "game/flow/services/TavKitController.h"
#include "game/kit/RuntimeInfoManager.h"
#include "game/kit/Storage.h"
#include "game/kit/TavKit.h"
#include "tests/game_kit/KitFixture.h"

namespace {

using game::Storage;
using game::TavKit;
using game::TavKitController;
using kit_start::KitFixture;

using KitStoredRecordTest = KitFixture;

nlohmann::json StoredJson() {
    auto text = engine::ReadTextFile(Storage::File());
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
}

// Whichever of the two rate operations runs first is the only one that ever returns true,
// also after a restart.
TEST_F(KitStoredRecordTest, RateFlagIsSharedByBothRateOperations) {
    struct Order {
        bool customFirst;
    };
    for (const Order order : {Order{true}, Order{false}}) {
        std::filesystem::remove(Storage::File());
        Storage::Reset();
        auto first = [&] {
            return order.customFirst ? TavKit::showCustomRateAppPopup()
                                     : TavKit::showRateAppPopup();
        };
        auto second = [&] {
            return order.customFirst ? TavKit::showRateAppPopup()
                                     : TavKit::showCustomRateAppPopup();
        };
        EXPECT_TRUE(first());
        EXPECT_FALSE(second());
        EXPECT_FALSE(first());
        EXPECT_EQ(StoredJson().value("rateAppPopupWasShowed", false), true);
        Storage::Reset();
        EXPECT_FALSE(TavKit::showCustomRateAppPopup());
        EXPECT_FALSE(TavKit::showRateAppPopup());
    }
}

TEST_F(KitStoredRecordTest, FacadeRatePromptAlwaysReportsTrue) {
    EXPECT_TRUE(TavKitController::ShowRateUsPopup());
    EXPECT_TRUE(TavKitController::ShowRateUsPopup());
    EXPECT_TRUE(Storage::Data().rateAppPopupWasShowed);
}

TEST_F(KitStoredRecordTest, RevokeChangesTheRecordOnlyWhenTheStatusIsNotZero) {
    struct Case {
        int status;
        bool grantedAfter;
    };
    for (const Case c : {Case{0, true}, Case{1, false}, Case{2, false}}) {
        Storage::Data().consetWasGranted = true;
        Storage::save();
        TavKit::remoteConfig.runtime.status = c.status;
        TavKitController::RevokeGdprConsent();
        EXPECT_EQ(Storage::Data().consetWasGranted, c.grantedAfter) << c.status;
        Storage::Reset();
        EXPECT_EQ(Storage::Data().consetWasGranted, c.grantedAfter)
            << "stored, status " << c.status;
    }
}

TEST_F(KitStoredRecordTest, WithoutADataFolderTheRecordStaysInMemory) {
    const auto cwdRecord = std::filesystem::current_path() / Storage::FILE_NAME;
    const bool existedBefore = std::filesystem::exists(cwdRecord);
    engine::SetPersistentDataPath({});
    Storage::Reset();
    EXPECT_TRUE(TavKit::showCustomRateAppPopup());
    EXPECT_FALSE(TavKit::showCustomRateAppPopup()) << "kept in memory";
    EXPECT_TRUE(Storage::File().empty());
    EXPECT_EQ(std::filesystem::exists(cwdRecord), existedBefore) << "nothing written in the cwd";
}

TEST_F(KitStoredRecordTest, VendorIdentifierIsMadeOnceAndKept) {
    Run(kit_start::REFUSED_URL);
    const std::string idfv = TavKit::runtimeInfo.idfv;
    EXPECT_EQ(idfv.size(), 36u);
    EXPECT_EQ(StoredJson().value("idfv", ""), idfv);
    Run(kit_start::REFUSED_URL);
    EXPECT_EQ(TavKit::runtimeInfo.idfv, idfv);
}

TEST_F(KitStoredRecordTest, OnlyThePlainFieldsAreWrittenAndAnUnreadableFileStartsAfresh) {
    Storage::Data().adsGroupPeriodEnds["interstitial"] = 100;
    Storage::Data().adsGroupPeriodImpressions["interstitial"] = 2;
    Storage::Data().isPremium = true;
    Storage::save();
    const auto json = StoredJson();
    EXPECT_EQ(json.size(), 4u) << json.dump();
    EXPECT_TRUE(json.value("isPremium", false));
    Storage::Reset();
    EXPECT_TRUE(Storage::Data().isPremium);
    EXPECT_TRUE(Storage::Data().adsGroupPeriodEnds.empty());

    for (const char* broken : {"{\"idfv\": ", "[]", "{\"isPremium\": 1}"}) {
        Write(Storage::File(), broken);
        Storage::Reset();
        EXPECT_FALSE(Storage::Data().isPremium) << broken;
        EXPECT_TRUE(Storage::Data().idfv.empty()) << broken;
        Storage::save();
        EXPECT_TRUE(StoredJson().is_object()) << "the next save writes a whole record";
    }
}

}  // namespace
