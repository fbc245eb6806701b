/*
 * Judges folders and entries from the facts passed in alone, without asking the system. The
 * group-sharing test serves twice: for who may use new entries, and for whether an entry of the
 * folder's group counts as own.
 */
#include "exchange/folder_rules.h"

namespace paytrans {

namespace {

constexpr std::uint32_t kGroupWrite = 0020;
constexpr std::uint32_t kOthersWrite = 0002;
constexpr std::uint32_t kSticky = 01000;

}  // namespace

FolderVerdict JudgeFolder(const EntryFacts& folder, bool asRoot) {
  if ((folder.mode & kOthersWrite) == 0) return FolderVerdict::kUsable;
  // Root is judged before the sticky bit: mode 01777 is usable for another user but not for root.
  if (asRoot) return FolderVerdict::kOpenToAllForRoot;
  return (folder.mode & kSticky) != 0 ? FolderVerdict::kUsable : FolderVerdict::kOpenToAll;
}

bool SharedByGroup(const EntryFacts& folder) {
  return (folder.mode & kGroupWrite) != 0 && (folder.mode & kOthersWrite) == 0;
}

NewEntryAccess AccessIn(const EntryFacts& folder) {
  return SharedByGroup(folder) ? NewEntryAccess::kFolderGroup : NewEntryAccess::kOwnerOnly;
}

EntryVerdict JudgeOwnEntry(const EntryFacts& entry, bool folderExpected, const EntryFacts& folder, std::uint32_t user) {
  if (entry.kind == EntryFacts::Kind::kLink) return EntryVerdict::kLink;
  // A file with a second link has another name, through which whatever is written here would show
  // too.
  if (folderExpected ? entry.kind != EntryFacts::Kind::kFolder
                     : entry.kind != EntryFacts::Kind::kFile || entry.links != 1)
    return EntryVerdict::kWrongKind;
  if (entry.owner == user || entry.owner == folder.owner) return EntryVerdict::kOwn;
  if (SharedByGroup(folder) && entry.group == folder.group) return EntryVerdict::kOwn;
  return EntryVerdict::kForeign;
}

}  // namespace paytrans
