/*
 * Opens the exchange folder once and reaches the entries in it by name through that open handle,
 * so that another folder put at the same path later is not taken for it. OpenedFolder::Open judges
 * the folder and keeps the facts it judged by, and CheckOwn holds entries against them. Opening an
 * existing entry takes three steps: look at the name and judge what is there, open it, then judge
 * what was opened, since the name can change hands in between.
 */
#include "exchange/opened_folder.h"

#include "base/failure.h"
#include "exchange/folder_rules.h"
#include "files/file_system.h"
#include "platform/user_names.h"

namespace paytrans {

namespace {

constexpr const char* kNoExchangeFolder = PAYTRANS_TEXT("The exchange folder %1 was not found.");
constexpr const char* kFolderNotOpened = PAYTRANS_TEXT("The exchange folder %1 could not be opened: %2");
constexpr const char* kOpenToAll = PAYTRANS_TEXT(
    "The exchange folder %1 may be written by every user of this computer and has no sticky bit, so anyone could "
    "remove or replace the files paytrans keeps there. Nothing was changed. Take the write permission away from the "
    "others (chmod o-w %1), or share the folder with a group as the manual describes, then start paytrans again.");
constexpr const char* kOpenToAllForRoot = PAYTRANS_TEXT(
    "The exchange folder %1 may be written by every user of this computer, and paytrans runs as root, whom a link "
    "another user planted there could send anywhere. Nothing was changed. Start paytrans as the user the folder is "
    "for, or take the write permission away from the others (chmod o-w %1), then start paytrans again.");
constexpr const char* kLinkAtOwnName = PAYTRANS_TEXT(
    "%1 in %2 is a symbolic link. paytrans keeps its own file or folder under that name and follows no link there, "
    "so that nobody can have it write elsewhere. Nothing was changed. Remove the link, then start paytrans again.");
constexpr const char* kNotAFile = PAYTRANS_TEXT(
    "%1 in %2 is not a plain file with a single name, which paytrans keeps under that name (it is a folder, a "
    "device, a pipe or a second name of another file). Nothing was changed. Move it away, then start paytrans "
    "again.");
constexpr const char* kNotAFolder = PAYTRANS_TEXT(
    "%1 in %2 is not a folder, which paytrans keeps under that name. Nothing was changed. Move it away, then start "
    "paytrans again.");
constexpr const char* kForeign = PAYTRANS_TEXT(
    "%1 in %2 belongs to the user %3, who neither runs this paytrans (user %4) nor owns the folder, and it is not of "
    "the folder's group. paytrans takes only its own files under that name. Nothing was changed. If %3 does not run "
    "paytrans there, remove it, then start paytrans again.");
constexpr const char* kReplaced = PAYTRANS_TEXT(
    "%1 in %2 was replaced while paytrans was working: it now names something else, perhaps a link. paytrans did "
    "not touch what it names. Find out who put it there and remove it, then start paytrans again.");
constexpr const char* kNotOpened = PAYTRANS_TEXT("%1 in %2 could not be opened: %3");
constexpr const char* kNotSavedIn = PAYTRANS_TEXT("%1 could not be saved in %2: %3");
constexpr const char* kNotRemovedFrom = PAYTRANS_TEXT("%1 could not be removed from %2: %3");
constexpr const char* kNotRemoved = PAYTRANS_TEXT("%1 could not be removed: %2");
constexpr const char* kNotFlushed = PAYTRANS_TEXT("The folder %1 could not be flushed to disk: %2");

// Fits the texts whose %1 is the name, %2 the folder and %3 the system's reason: kNotOpened,
// kNotSavedIn and kNotRemovedFrom. kNotRemoved takes a whole path and a reason instead, so its
// callers build the Failure themselves.
[[noreturn]] void Throw(const char* text, const std::string& name, const std::filesystem::path& folder,
                        const std::error_code& error) {
  throw Failure(Message::Of(text, name, folder, SystemMessage(error)));
}

}  // namespace

std::shared_ptr<const OpenedFolder> OpenedFolder::Open(const std::filesystem::path& folder) {
  std::error_code error;
  FolderHandle handle = FolderHandle::Open(folder, error);
  if (error) {
    // A path that leads to something other than a folder is reported as not found too.
    if (IsMissingFile(error) || error == std::errc::not_a_directory)
      throw Failure(Message::Of(kNoExchangeFolder, folder));
    throw Failure(Message::Of(kFolderNotOpened, folder, SystemMessage(error)));
  }
  // Read from the open handle, not from the path again, so the folder judged is the one that will
  // be used.
  EntryFacts facts;
  try {
    facts = handle.Facts();
  } catch (const std::system_error& failure) {
    throw Failure(Message::Of(kFolderNotOpened, folder, SystemMessage(failure.code())));
  }
  switch (JudgeFolder(facts, RunsAsAdministrator())) {
    case FolderVerdict::kUsable:
      break;
    case FolderVerdict::kOpenToAll:
      throw Failure(Message::Of(kOpenToAll, folder));
    case FolderVerdict::kOpenToAllForRoot:
      throw Failure(Message::Of(kOpenToAllForRoot, folder));
  }
  // The constructor is private, out of reach of std::make_shared, hence the plain new. `facts`
  // stays with the object as the measure for CheckOwn.
  return std::shared_ptr<const OpenedFolder>(new OpenedFolder(std::move(handle), facts, AccessIn(facts)));
}

// Takes facts and not just a name, so that callers can judge twice: what the name shows before
// opening, and what the handle holds afterwards. `judgedBy_` describes the exchange folder even
// when this object is a folder inside it.
void OpenedFolder::CheckOwn(const std::string& name, const EntryFacts& entry, bool folderExpected) const {
  switch (JudgeOwnEntry(entry, folderExpected, judgedBy_, CurrentUserNumber())) {
    case EntryVerdict::kOwn:
      return;
    case EntryVerdict::kLink:
      throw Failure(Message::Of(kLinkAtOwnName, name, Path()));
    case EntryVerdict::kWrongKind:
      throw Failure(Message::Of(folderExpected ? kNotAFolder : kNotAFile, name, Path()));
    case EntryVerdict::kForeign:
      throw Failure(Message::Of(kForeign, name, Path(), UserNameOf(entry.owner), CurrentUserName()));
  }
}

// Asks for presence alone: CheckOwn is not called, so true says nothing about whose the entry is.
// A failed look throws and does not count as absent.
bool OpenedFolder::Has(const std::string& name) const {
  std::error_code error;
  const auto facts = handle_.FactsOf(name, error);
  if (error) Throw(kNotOpened, name, Path(), error);
  return facts.has_value();
}

std::optional<FileHandle> OpenedFolder::OpenOwnFile(const std::string& name, FileHandle::Access access) const {
  std::error_code error;
  // Looking first keeps an entry of the wrong kind from being opened at all; opening a pipe, for
  // one, can block.
  const auto named = handle_.FactsOf(name, error);
  if (error) Throw(kNotOpened, name, Path(), error);
  if (!named) return std::nullopt;
  CheckOwn(name, *named, false);
  FileHandle file = Files().OpenAt(handle_, name, access, error);
  if (IsMissingFile(error)) return std::nullopt;
  // A link met here was put at the name after CheckOwn had passed what was there before.
  if (IsLinkAtName(error)) throw Failure(Message::Of(kLinkAtOwnName, name, Path()));
  if (error) Throw(kNotOpened, name, Path(), error);
  // What was opened is judged again: the name may have changed meanwhile.
  CheckOwn(name, FolderHandle::FactsOf(file), false);
  return file;
}

// Another process may make or remove the file at the same moment, so a lost race starts over. If
// the look finds nothing but CreateAt reports file_exists, the next pass opens the other's file;
// if the file is gone before OpenAt, the next pass makes it. An entry that is not paytrans's own
// throws at once.
FileHandle OpenedFolder::OpenOrCreateOwnFile(const std::string& name, std::error_code& error) const {
  // `attempt` goes from 0 to 10, so there are at most eleven passes; after the last, `error` holds
  // its reason and the handle returned is a default one.
  for (int attempt = 0;; ++attempt) {
    const auto named = handle_.FactsOf(name, error);
    if (error) return FileHandle();
    if (named) {
      CheckOwn(name, *named, false);
      FileHandle file = Files().OpenAt(handle_, name, FileHandle::Access::kReadWrite, error);
      if (IsLinkAtName(error)) throw Failure(Message::Of(kLinkAtOwnName, name, Path()));
      if (!error) {
        CheckOwn(name, FolderHandle::FactsOf(file), false);
        return file;
      }
    } else {
      FileHandle file = Files().CreateAt(handle_, name, access_, error);
      if (!error) return file;
    }
    // Removed or made by another meanwhile: look again.
    if ((!IsMissingFile(error) && error != std::errc::file_exists) || attempt >= 10) return FileHandle();
  }
}

void OpenedFolder::ReplaceOwnFile(const std::string& name, std::initializer_list<std::string_view> parts) const {
  std::error_code error;
  // Keeps the rename from going over an entry that is not paytrans's own. A failed look leaves
  // `error` set, which skips the replacement and reaches the same throw as a failure of ReplaceAt.
  if (const auto named = handle_.FactsOf(name, error)) CheckOwn(name, *named, false);
  if (!error) Files().ReplaceAt(handle_, name, parts, access_, error);
  if (error) Throw(kNotSavedIn, name, Path(), error);
}

void OpenedFolder::RemoveOwnFile(const std::string& name) const {
  std::error_code error;
  const auto named = handle_.FactsOf(name, error);
  if (error) Throw(kNotRemovedFrom, name, Path(), error);
  // Already gone counts as removed. Unlike RemoveOwnFolder, this method does not call Flush
  // itself.
  if (!named) return;
  CheckOwn(name, *named, false);
  Files().RemoveAt(handle_, name, false, error);
  if (error) throw Failure(Message::Of(kNotRemoved, Path() / name, SystemMessage(error)));
}

// False also covers a look that failed and an open file whose facts cannot be read: it means that
// the name could not be confirmed, not that it was surely replaced.
bool OpenedFolder::StillNames(const std::string& name, const FileHandle& file) const {
  std::error_code error;
  const auto named = handle_.FactsOf(name, error);
  try {
    return named && named->kind == EntryFacts::Kind::kFile && named->SameAs(FolderHandle::FactsOf(file));
  } catch (const std::system_error&) {
    return false;
  }
}

std::optional<OpenedFolder> OpenedFolder::OpenOwnFolder(const std::string& name, bool make) const {
  std::error_code error;
  auto named = handle_.FactsOf(name, error);
  if (error) Throw(kNotOpened, name, Path(), error);
  if (!named) {
    if (!make) return std::nullopt;
    const bool made = Files().MakeFolderAt(handle_, name, access_, error);
    if (error) Throw(kNotSavedIn, name, Path(), error);
    // This folder holds the new entry. It is flushed before something is put into the new folder,
    // as a crash could otherwise lose that folder together with files already flushed inside it.
    if (made) Flush();
    named = handle_.FactsOf(name, error);
    if (error || !named)
      Throw(kNotOpened, name, Path(), error ? error : std::make_error_code(std::errc::no_such_file_or_directory));
  }
  CheckOwn(name, *named, true);
  FolderHandle opened = handle_.OpenFolder(name, error);
  if (IsLinkAtName(error)) throw Failure(Message::Of(kLinkAtOwnName, name, Path()));
  if (error) Throw(kNotOpened, name, Path(), error);
  EntryFacts facts;
  try {
    facts = opened.Facts();
  } catch (const std::system_error& failure) {
    Throw(kNotOpened, name, Path(), failure.code());
  }
  CheckOwn(name, facts, true);
  // Passes on the exchange folder's facts and access, not those of the folder just opened, so that
  // entries deeper down are judged and made by the same measure as those at the top.
  return OpenedFolder(std::move(opened), judgedBy_, access_);
}

// Works depth first, as a folder has to be empty before it can be removed. The names are collected
// before the first removal, so the listing does not change under the loop. The first failure
// throws and leaves the remaining entries where they are.
void OpenedFolder::RemoveContents() const {
  std::vector<std::string> names;
  try {
    names = handle_.Names();
  } catch (const std::system_error& failure) {
    Throw(kNotRemovedFrom, ".", Path(), failure.code());
  }
  for (const std::string& name : names) {
    std::error_code error;
    const auto named = handle_.FactsOf(name, error);
    if (named && named->kind == EntryFacts::Kind::kFolder) {
      if (auto inner = OpenOwnFolder(name)) inner->RemoveContents();
      Files().RemoveAt(handle_, name, true, error);
    } else if (named) {
      // A file or a link, removed as itself: nothing it names is touched.
      Files().RemoveAt(handle_, name, false, error);
    }
    if (error) throw Failure(Message::Of(kNotRemoved, Path() / name, SystemMessage(error)));
  }
}

// The contents are removed through `opened`, which still reaches the folder after a rename, and
// the name is compared afterwards. A kReplaced failure can therefore come when the held folder is
// already empty, while what stands at the name is left as it was.
void OpenedFolder::RemoveOwnFolder(const std::string& name, const OpenedFolder& opened) const {
  opened.RemoveContents();
  std::error_code error;
  const auto named = handle_.FactsOf(name, error);
  if (error) Throw(kNotRemovedFrom, name, Path(), error);
  EntryFacts held;
  try {
    held = opened.handle_.Facts();
  } catch (const std::system_error& failure) {
    Throw(kNotRemovedFrom, name, Path(), failure.code());
  }
  // Flushed here too, since the removal made elsewhere may not be on disk yet.
  if (!named) return Flush();  // already gone
  // The kind alone would let a different folder at this name be removed; SameAs ties the name to
  // the folder held open.
  if (named->kind != EntryFacts::Kind::kFolder || !named->SameAs(held))
    throw Failure(Message::Of(kReplaced, name, Path()));
  Files().RemoveAt(handle_, name, true, error);
  if (error) throw Failure(Message::Of(kNotRemoved, Path() / name, SystemMessage(error)));
  Flush();
}

void OpenedFolder::Flush() const {
  try {
    Files().FlushFolderAt(handle_);
  } catch (const std::system_error& failure) {
    throw Failure(Message::Of(kNotFlushed, Path(), SystemMessage(failure.code())));
  }
}

}  // namespace paytrans
