#pragma once

// Which exchange folders paytrans works in, whose entries it takes for its
// own, and who may use what it makes there: pure judgements over what the
// system tells of a folder and its entries (EntryFacts).

#include <cstdint>

#include "platform/folder_handle.h"

namespace paytrans {

enum class FolderVerdict {
  kUsable,
  // Every user may write in it and it has no sticky bit: anyone could remove
  // or replace paytrans's files there.
  kOpenToAll,
  // Every user may write in it (sticky bit or not) and paytrans runs as
  // root, for whom a planted link would reach anywhere.
  kOpenToAllForRoot,
};

// The verdict on the exchange folder `folder` for the user `user` (root:
// `asRoot`).
FolderVerdict JudgeFolder(const EntryFacts& folder, bool asRoot);

// Whether the folder is shared by its group: its group may write in it, and
// not everyone (in a folder like /tmp the group means nothing).
// What paytrans makes there is then for that group too.
bool SharedByGroup(const EntryFacts& folder);

// Who may use what paytrans makes in `folder`: its group as well where the
// folder is shared by it, else the user alone.
NewEntryAccess AccessIn(const EntryFacts& folder);

enum class EntryVerdict {
  kOwn,
  kLink,       // a symbolic link
  kWrongKind,  // not a regular file (or folder) with a single name
  kForeign,    // of an owner paytrans does not trust there
};

// The verdict on an entry `entry` where paytrans keeps a file (or, with
// `folderExpected`, a folder) of its own, in the exchange folder `folder`
// (or a folder of paytrans's own in it), for the user `user`. Its own are
// entries of that user, of the folder's owner (who may do anything in the
// folder anyway) and, in a folder shared by its group, of that group.
EntryVerdict JudgeOwnEntry(const EntryFacts& entry, bool folderExpected, const EntryFacts& folder, std::uint32_t user);

}  // namespace paytrans
