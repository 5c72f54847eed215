// A list name stored in MARKAT.CFG stands for the list that typing it on the database
// screen opens, and for nothing else: never a path, never the compaction's work file.
#include <gtest/gtest.h>

#include "model/lists/ListName.h"

namespace markat::db {
namespace {

struct StoredNameCase {
  const char* name;
  std::string stored;
  // The file name expected back, in upper case and with its extension; std::nullopt when the
  // stored text stands for no list.
  std::optional<std::string> listFile;
};

class StoredListName : public ::testing::TestWithParam<StoredNameCase> {};

TEST_P(StoredListName, StandsForTheListTypingItOpensOrForNone) {
  // Comparing the whole optional checks the completed name as well as the acceptance: "address"
  // has to come back as "ADDRESS.LST".
  EXPECT_EQ(storedListFile(GetParam().stored), GetParam().listFile);
}

// Eight characters before the extension are accepted and nine refused, not cut short. The reserved
// name is refused in lower case and without its extension too, so the test for it has to hold for
// the completed name. The nul_byte case gives the length 7 because a string made from the bare
// literal would end at the zero byte and hold just "A".
INSTANTIATE_TEST_SUITE_P(
    Names, StoredListName,
    ::testing::Values(StoredNameCase{"default", "ADDRESS.LST", "ADDRESS.LST"},
                      StoredNameCase{"lower_case", "friends.lst", "FRIENDS.LST"},
                      StoredNameCase{"without_extension", "address", "ADDRESS.LST"},
                      StoredNameCase{"eight_characters", "ABCDEFGH.LST", "ABCDEFGH.LST"},
                      StoredNameCase{"nine_characters", "ABCDEFGHI.LST", std::nullopt},
                      StoredNameCase{"other_extension", "FRIENDS.TXT", std::nullopt},
                      StoredNameCase{"reserved", "ADD$$$$$.LST", std::nullopt},
                      StoredNameCase{"reserved_without_extension", "add$$$$$", std::nullopt},
                      StoredNameCase{"empty", "", std::nullopt},
                      StoredNameCase{"parent", "..", std::nullopt},
                      StoredNameCase{"dot", ".", std::nullopt},
                      StoredNameCase{"up_and_out", "../OUT.LST", std::nullopt},
                      StoredNameCase{"absolute", "/tmp/A.LST", std::nullopt},
                      StoredNameCase{"sub_directory", "SUB/A.LST", std::nullopt},
                      StoredNameCase{"backslash", "SUB\\A.LST", std::nullopt},
                      StoredNameCase{"escape_byte", "A\x1b[2J.LST", std::nullopt},
                      StoredNameCase{"nul_byte", std::string("A\0B.LST", 7), std::nullopt},
                      StoredNameCase{"delete_byte", "A\x7f.LST", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace markat::db
