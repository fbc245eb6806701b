// Which exchange folders paytrans works in and whose entries it takes for
// its own there.
#include "exchange/folder_rules.h"

#include <gtest/gtest.h>

namespace paytrans {
namespace {

// Arbitrary distinct IDs: kUser is the user paytrans is taken to run as, kOther is someone else,
// and kOffice is the group a folder has unless a case says otherwise.
constexpr std::uint32_t kUser = 1001;
constexpr std::uint32_t kOther = 1002;
constexpr std::uint32_t kOffice = 3000;

// `mode` holds the permission bits in octal together with the sticky (01000) and setgid (02000)
// bits.
EntryFacts Folder(std::uint32_t mode, std::uint32_t owner = kUser, std::uint32_t group = kOffice) {
  EntryFacts facts;
  facts.kind = EntryFacts::Kind::kFolder;
  facts.mode = mode;
  facts.owner = owner;
  facts.group = group;
  return facts;
}

TEST(FolderRulesTest, AFolderEveryoneMayWriteIsRefusedUnlessStickyAndNeverForRoot) {
  const struct {
    std::uint32_t mode;
    bool asRoot;
    // What counts is the write bit for others (0002). With it set, the sticky bit makes the folder
    // usable for an ordinary user but not for root, so 01777 and 0773 get the same verdict as
    // root. 02770 lacks that bit and is usable for both.
    FolderVerdict verdict;
  } cases[] = {
      {0755, false, FolderVerdict::kUsable},           {0700, true, FolderVerdict::kUsable},
      {02770, false, FolderVerdict::kUsable},          {02770, true, FolderVerdict::kUsable},
      {0777, false, FolderVerdict::kOpenToAll},        {01777, false, FolderVerdict::kUsable},
      {01777, true, FolderVerdict::kOpenToAllForRoot}, {0773, true, FolderVerdict::kOpenToAllForRoot},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << std::oct << c.mode << (c.asRoot ? " as root" : ""));
    EXPECT_EQ(JudgeFolder(Folder(c.mode), c.asRoot), c.verdict);
  }
  // New entries are opened to the group only where the group may write and others may not. 01777
  // lets the group write too, but stays owner-only because everyone may; 01775 and 02770 qualify.
  EXPECT_EQ(AccessIn(Folder(0755)), NewEntryAccess::kOwnerOnly);
  EXPECT_EQ(AccessIn(Folder(01777)), NewEntryAccess::kOwnerOnly);
  EXPECT_EQ(AccessIn(Folder(01775)), NewEntryAccess::kFolderGroup);
  EXPECT_EQ(AccessIn(Folder(02770)), NewEntryAccess::kFolderGroup);
}

TEST(FolderRulesTest, OwnEntriesAreTheUsersTheFolderOwnersOrTheSharingGroups) {
  // A link count of 1 means the file has a single name. A folder normally has 2 or more because
  // its own "." entry counts, so the last case below passes 2 and is still accepted.
  const auto entry = [](EntryFacts::Kind kind, std::uint32_t owner, std::uint32_t group, std::uint64_t links = 1) {
    EntryFacts facts;
    facts.kind = kind;
    facts.owner = owner;
    facts.group = group;
    facts.links = links;
    return facts;
  };
  using Kind = EntryFacts::Kind;
  const struct {
    const char* name;
    EntryFacts entry;
    bool folderExpected;
    EntryFacts folder;
    // Kind comes before ownership: links, pipes and files with a second name are turned down
    // although kUser owns them. A group match helps only in a folder that its group, but not
    // everyone, may write. A kOffice file of kOther is therefore own under 02770, yet foreign
    // under 0755, where the group cannot write, and under 01777, where all can.
    EntryVerdict verdict;
  } cases[] = {
      {"the user's file", entry(Kind::kFile, kUser, kUser), false, Folder(0755, kOther), EntryVerdict::kOwn},
      {"the folder owner's file", entry(Kind::kFile, kOther, kOther), false, Folder(0755, kOther), EntryVerdict::kOwn},
      {"another's file, private folder", entry(Kind::kFile, kOther, kOffice), false, Folder(0755),
       EntryVerdict::kForeign},
      {"another's file, sticky folder", entry(Kind::kFile, kOther, kOther), false, Folder(01777, 0, 0),
       EntryVerdict::kForeign},
      {"a member's file, group folder", entry(Kind::kFile, kOther, kOffice), false, Folder(02770, 0),
       EntryVerdict::kOwn},
      {"a file of the group of a folder everyone may write", entry(Kind::kFile, kOther, kOffice), false,
       Folder(01777, 0), EntryVerdict::kForeign},
      {"a member's file of another group", entry(Kind::kFile, kOther, kOther), false, Folder(02770, 0),
       EntryVerdict::kForeign},
      {"a link", entry(Kind::kLink, kUser, kUser), false, Folder(0755), EntryVerdict::kLink},
      {"a link where a folder goes", entry(Kind::kLink, kUser, kUser), true, Folder(0755), EntryVerdict::kLink},
      {"a second name of a file", entry(Kind::kFile, kUser, kUser, 2), false, Folder(0755), EntryVerdict::kWrongKind},
      {"a pipe", entry(Kind::kOther, kUser, kUser), false, Folder(0755), EntryVerdict::kWrongKind},
      {"a folder where a file goes", entry(Kind::kFolder, kUser, kUser), false, Folder(0755), EntryVerdict::kWrongKind},
      {"a file where a folder goes", entry(Kind::kFile, kUser, kUser), true, Folder(0755), EntryVerdict::kWrongKind},
      {"the user's folder", entry(Kind::kFolder, kUser, kUser, 2), true, Folder(0755), EntryVerdict::kOwn},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The judging user is kUser throughout, so an entry of kOther can only pass through the
    // folder's owner or its group.
    EXPECT_EQ(JudgeOwnEntry(c.entry, c.folderExpected, c.folder, kUser), c.verdict);
  }
}

}  // namespace
}  // namespace paytrans
