// The rules that turn a contact into five lines of 30 characters.
#include <gtest/gtest.h>

#include "model/exchange/ExchangeTestSupport.h"
#include "model/exchange/RecordLayout.h"
#include "support/CaseLabel.h"

namespace markat::exchange {
namespace {

// Sets the text parts alone. Home, work and preference keep their defaults, and tests that need
// them set them afterwards.
PostalAddress address(std::vector<std::string> streets, std::string locality, std::string region, std::string postcode,
                      std::string country = "") {
  PostalAddress a;
  a.streetLines = std::move(streets);
  a.locality = std::move(locality);
  a.region = std::move(region);
  a.postcode = std::move(postcode);
  a.country = std::move(country);
  return a;
}

// The first two street lines as a vCard's extended address.
PostalAddress extended(PostalAddress a) {
  // The count refers to entries at the front of streetLines, so the address passed in needs at
  // least two of them.
  a.extendedLines = 2;
  return a;
}

// One contact with the record it must give. The contact is built when the case is listed, so the
// test body is the same for every row of the table.
struct LayoutCase {
  std::string label;
  Contact contact;
  std::string expected;  // shown(): lines joined by " | "
  // One flag for each record line, by position, set where text was lost. An empty {} in a case
  // means that no line lost text; joining or dropping lines does not set a flag.
  std::array<bool, 5> shortened;
};

// GoogleTest finds this by argument-dependent lookup and prints the label on failure. Without it,
// it would dump the raw bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.label; }

// Gives the contact exactly one address, so these cases test the layout and not the choice between
// addresses.
Contact named(std::string fullName, std::string organisation, PostalAddress a) {
  Contact c;
  c.fullName = std::move(fullName);
  c.organisation = std::move(organisation);
  c.addresses.push_back(std::move(a));
  return c;
}

// Leaves fullName empty, so the name line has to be put together from the five parts. The blanks
// around "Ada" must not double those between the parts.
Contact fromParts() {
  Contact c;
  c.prefix = "Dr.";
  c.given = " Ada ";
  c.middle = "B.";
  c.family = "Byron";
  c.suffix = "Jr.";
  c.addresses.push_back(address({"1 Main St"}, "Anytown", "ST", "12345"));
  return c;
}

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// The text and the flags are compared separately: a line may be cut correctly and still fail to
// report it.
TEST_P(Layout, LaysOutTheLines) {
  std::optional<LaidOutRecord> record = layOutContact(GetParam().contact, test::icuTransliterator());
  ASSERT_TRUE(record);
  EXPECT_EQ(test::shown(record->lines), GetParam().expected);
  EXPECT_EQ(record->shortened, GetParam().shortened);
}

// Too many lines are reduced in steps. First the organisation goes: name, Acme, three streets and
// city are six lines, and without Acme they are five. If that is not enough, the last two street
// lines are joined. Lines are cut at a blank: "Building Nineteen West, 1200" has 28 characters,
// and " Long" would make 33. A name of 37 characters is broken over two lines if one is free and
// cut otherwise. The city line cuts the locality instead: 15 characters of it plus ", CA
// 92688-1234" make exactly 30.
INSTANTIATE_TEST_SUITE_P(
    Exchange, Layout,
    ::testing::Values(
        LayoutCase{"name_from_parts", fromParts(), "Dr. Ada B. Byron Jr. | 1 Main St | ANYTOWN, ST 12345", {}},
        LayoutCase{"blanks_made_one",
                   named("  Jane \t  Doe ", "", address({" 12   Elm\nSt "}, " Any  town ", "ST", " 12345 ")),
                   "Jane Doe | 12 Elm St | ANY TOWN, ST 12345",
                   {}},
        LayoutCase{"organisation_dropped_first",
                   named("Jane Doe", "Acme", extended(address({"Suite 5", "Tower B", "1 Main St"}, "Anytown", "ST", "12345"))),
                   "Jane Doe | Suite 5 | Tower B | 1 Main St | ANYTOWN, ST 12345",
                   {}},
        LayoutCase{"last_street_lines_joined",
                   named("Jane Doe", "Acme", extended(address({"Suite 5", "Tower B", "1 Main St"}, "Toronto", "ON", "M5V 2T6", "Canada"))),
                   "JANE DOE | SUITE 5 | TOWER B, 1 MAIN ST | TORONTO ON M5V 2T6 | CANADA",
                   {}},
        LayoutCase{"joined_line_cut",
                   named("Jane Doe", "", extended(address({"a", "Building Nineteen West", "1200 Long Avenue North"}, "Paris", "", "75001", "France"))),
                   "Jane Doe | a | Building Nineteen West, 1200 | 75001 PARIS | FRANCE",
                   {false, false, true, false, false}},
        LayoutCase{"long_name_broken_into_a_free_line",
                   named("Bartholomew Montgomery-Fitzgerald III", "", address({"1 Main St"}, "Anytown", "ST", "12345")),
                   "Bartholomew | Montgomery-Fitzgerald III | 1 Main St | ANYTOWN, ST 12345",
                   {}},
        LayoutCase{"long_name_cut_at_a_blank_when_no_line_is_free",
                   named("Bartholomew Montgomery-Fitzgerald III", "", address({"Suite 5", "1 Main St"}, "Anytown", "ST", "12345", "Canada")),
                   "BARTHOLOMEW | SUITE 5 | 1 MAIN ST | ANYTOWN ST 12345 | CANADA",
                   {true, false, false, false, false}},
        LayoutCase{"locality_gives_way_to_zip",
                   named("Jane Doe", "", address({"1 Main St"}, "Rancho Santa Margarita Heights", "CA", "92688-1234")),
                   "Jane Doe | 1 Main St | RANCHO SANTA MA, CA 92688-1234",
                   {false, false, true, false, false}},
        LayoutCase{"us_country_left_off",
                   named("Jane Doe", "", address({"1 Main St"}, "Anytown", "ST", "12345", "united states of america")),
                   "Jane Doe | 1 Main St | ANYTOWN, ST 12345",
                   {}}),
    [](const auto& info) { return markat::test::caseLabel({info.param.label}); });

class UnitedStatesName : public ::testing::TestWithParam<std::pair<std::string, bool>> {};

TEST_P(UnitedStatesName, IsRecognised) { EXPECT_EQ(namesUnitedStates(GetParam().first), GetParam().second); }

// Case and dots do not matter. The names that must fail are near misses: "Australia" contains
// "us", "USSR" begins with it and "United Kingdom" shares the first word, so the whole name has to
// match.
INSTANTIATE_TEST_SUITE_P(Exchange, UnitedStatesName,
                         ::testing::Values(std::pair{"US", true}, std::pair{"usa", true}, std::pair{"U.S.", true},
                                           std::pair{"U.S.A.", true}, std::pair{"United States", true},
                                           std::pair{"UNITED STATES OF AMERICA", true}, std::pair{"", false},
                                           std::pair{"Australia", false}, std::pair{"United Kingdom", false},
                                           std::pair{"USSR", false}),
                         [](const auto& info) { return markat::test::caseLabel({info.param.first}); });

// The best address is demoted step by step, so that each rule shows in turn: preference 1 beats 2,
// any preference beats home, and home beats position.
TEST(Layout, AddressChoicePrefersPreferenceThenHomeThenFirst) {
  Contact c;
  c.addresses = {address({"work"}, "A", "", ""), address({"home"}, "B", "", ""), address({"pref 2"}, "C", "", ""),
                 address({"pref 1"}, "D", "", ""), address({}, "", "", "", "Canada")};
  c.addresses[1].home = true;
  c.addresses[2].preference = 2;
  c.addresses[3].preference = 1;
  c.addresses[4].preference = 1;  // only a country: no postal address
  // chosenAddress returns a pointer into the contact's own vector, and the test compares pointers.
  // The vector must therefore not grow while a result is in use.
  EXPECT_EQ(chosenAddress(c), &c.addresses[3]);
  // Zero stands for no preference. It must not be taken as a number lower than 1, or this address
  // would still win.
  c.addresses[3].preference = 0;
  EXPECT_EQ(chosenAddress(c), &c.addresses[2]);
  c.addresses[2].preference = 0;
  EXPECT_EQ(chosenAddress(c), &c.addresses[1]);
  c.addresses[1].home = false;
  EXPECT_EQ(chosenAddress(c), &c.addresses[0]);
}

// A street line holding just a blank counts as empty, and a country alone is no place to send to.
// The result is then no record at all, even though the contact has a name.
TEST(Layout, ContactWithoutPostalAddressHasNoRecord) {
  Contact c;
  c.fullName = "Only Country";
  c.addresses.push_back(address({" "}, "", "", "", "France"));
  EXPECT_FALSE(layOutContact(c, test::icuTransliterator()));
}

// The marks follow the characters replaced, not other changes: the street is put in capitals and
// "Russia" becomes "RUSSIAN FEDERATION", yet neither line is marked. The name and the city, which
// were Cyrillic, are.
TEST(Layout, TransliteratedLinesAreMarked) {
  std::optional<LaidOutRecord> record =
      layOutContact(named("Иван Петров", "", address({"ul. Tverskaya 1"}, "Москва", "", "125009", "Russia")), test::icuTransliterator());
  ASSERT_TRUE(record);
  EXPECT_EQ(test::shown(record->lines), "Ivan Petrov | UL. TVERSKAYA 1 | MOSKVA | 125009 | RUSSIAN FEDERATION");
  EXPECT_EQ(record->transliterated, (std::array<bool, 5>{true, false, true, false, false}));
}

}  // namespace
}  // namespace markat::exchange
