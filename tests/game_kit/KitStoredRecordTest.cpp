/*
 * Checks the kit's small stored record through the calls that change it: the rate prompts, the
 * revoking of consent and the start-up that makes an identifier. Tests change Storage::Data(),
 * call Storage::save(), then call Storage::Reset() so that the next access goes by the file
 * instead of memory. Storage and TavKit hold static state, so a test that loops over cases must
 * put that state back itself at the start of each round. Several tests also read the file
 * directly, to tell what was saved from what is merely remembered.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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

// Parsing with exceptions off gives a discarded value for bad text, and a missing file gives a
// null value. Calling value() on either throws, so a test that expects a record fails instead of
// reading a default.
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
        // Both steps are needed for a fresh start: with only the file removed, the flag set in the
        // previous round would still be in memory.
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
        // The default is false, so a record without the key fails here too.
        EXPECT_EQ(StoredJson().value("rateAppPopupWasShowed", false), true);
        // Memory is dropped, so the two refusals that follow can only come from the flag in the
        // file.
        Storage::Reset();
        EXPECT_FALSE(TavKit::showCustomRateAppPopup());
        EXPECT_FALSE(TavKit::showRateAppPopup());
    }
}

// Unlike the TavKit operations, the controller's call returns true the second time as well, so its
// result does not tell whether the flag was already set.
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
        // Consent is granted and saved anew in each round, because the rounds with status 1 and 2
        // take it away.
        Storage::Data().consetWasGranted = true;
        Storage::save();
        TavKit::remoteConfig.runtime.status = c.status;
        TavKitController::RevokeGdprConsent();
        EXPECT_EQ(Storage::Data().consetWasGranted, c.grantedAfter) << c.status;
        // Rereading the file shows that revoking saved the change itself; the test does not call
        // save() after it.
        Storage::Reset();
        EXPECT_EQ(Storage::Data().consetWasGranted, c.grantedAfter)
            << "stored, status " << c.status;
    }
}

TEST_F(KitStoredRecordTest, WithoutADataFolderTheRecordStaysInMemory) {
    const auto cwdRecord = std::filesystem::current_path() / Storage::FILE_NAME;
    // A record may already lie in the working directory, so the test compares before and after and
    // does not demand that none exists.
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
    // The four keys are the identifier, the premium flag, the rate flag and the consent flag; the
    // two advert period maps filled above are left out.
    EXPECT_EQ(json.size(), 4u) << json.dump();
    EXPECT_TRUE(json.value("isPremium", false));
    Storage::Reset();
    EXPECT_TRUE(Storage::Data().isPremium);
    EXPECT_TRUE(Storage::Data().adsGroupPeriodEnds.empty());

    // Three kinds of damage: text cut short, valid JSON that is not an object, and a number where
    // a boolean belongs. The last must give false, not have its 1 taken as true.
    for (const char* broken : {"{\"idfv\": ", "[]", "{\"isPremium\": 1}"}) {
        Write(Storage::File(), broken);
        Storage::Reset();
        EXPECT_FALSE(Storage::Data().isPremium) << broken;
        EXPECT_TRUE(Storage::Data().idfv.empty()) << broken;
        Storage::save();
        EXPECT_TRUE(StoredJson().is_object()) << "the next save writes a whole record";
    }
}

// What the file holds is bounded: an oversized file starts afresh without being read whole,
// an oversized identifier is replaced, and nothing else in the record is lost to it.
TEST_F(KitStoredRecordTest, OversizedFieldsAndFilesAreNotCarriedOn) {
    struct Case {
        const char* name;
        std::string text;
        bool premiumAfterwards;
    };
    // The first text is a little over 500 bytes, so it is read and only its identifier is
    // replaced. The second puts isPremium ahead of 1,048,576 letters, and the flag is still lost
    // because the whole file is dropped.
    const Case cases[] = {
        {"a long identifier", R"({"idfv": ")" + std::string(500, 'x') + R"(", "isPremium": true})",
         true},
        {"a file of a megabyte",
         R"({"isPremium": true, "idfv": ")" + std::string(1 << 20, 'y') + R"("})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(Storage::File(), c.text);
        Storage::Reset();
        Run(kit_start::REFUSED_URL);
        EXPECT_EQ(TavKit::runtimeInfo.idfv.size(), 36u) << "a new identifier";
        EXPECT_EQ(Storage::Data().isPremium, c.premiumAfterwards);
        // The bound shows that the long text was not written back to the file.
        EXPECT_LE(std::filesystem::file_size(Storage::File()), 200u);
        EXPECT_EQ(StoredJson().value("idfv", ""), TavKit::runtimeInfo.idfv);
    }
}

TEST_F(KitStoredRecordTest, TheRecordIsWrittenOnlyWhenItChangesAndStaleTemporariesGo) {
    const auto folder = Storage::File().parent_path();
    const auto stale = folder / (std::string(Storage::FILE_NAME) + ".tmp-999999999");
    // The end of the name is a process number. The parent of the test is running for certain, so
    // its temporary must stay, while the one with the huge number must go.
    const auto alive = folder / (std::string(Storage::FILE_NAME) + ".tmp-" +
                                 std::to_string(getppid()));  // another instance saving now
    Write(stale, "{");
    Write(alive, "{");
    Storage::Reset();
    Storage::Data();
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(alive));
    std::filesystem::remove(alive);

    // A real write is expected to put a new file in place of the old one, which changes the inode
    // number. An equal number therefore means that save() wrote nothing.
    auto identity = [] {
        struct stat info {};
        stat(Storage::File().c_str(), &info);
        return info.st_ino;
    };
    Storage::Data().isPremium = true;
    Storage::save();
    const auto written = identity();
    for (int i = 0; i < 20; ++i) {
        Storage::Data().adsGroupPeriodEnds["interstitial"] = i;  // not stored
        Storage::save();
    }
    EXPECT_EQ(identity(), written) << "an unchanged record is not written again";
    // After a reset the storage must still know what the file holds, or the first save would write
    // the same record again.
    Storage::Reset();
    Storage::Data();
    Storage::save();
    EXPECT_EQ(identity(), written) << "nor after reading it back";
    Storage::Data().isPremium = false;
    Storage::save();
    EXPECT_NE(identity(), written);
    EXPECT_FALSE(StoredJson().value("isPremium", true));
}

}  // namespace
