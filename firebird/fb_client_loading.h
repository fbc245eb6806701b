#pragma once

#include <windows.h>

#include <string>

namespace paytrans {

// Where Firebird's Windows installer records its instances: the value
// DefaultInstance of this key under HKEY_LOCAL_MACHINE.
inline constexpr const char* kFbInstancesKey = "SOFTWARE\\Firebird Project\\Firebird Server\\Instances";

// The registry key that names the default Firebird instance.
struct FbInstancesEntry {
  HKEY root = HKEY_LOCAL_MACHINE;
  std::string key = kFbInstancesKey;
};

// The Firebird client's entry point and the library it was taken from.
struct FbClientEntry {
  void* get_master_interface = nullptr;  // fb_get_master_interface
  std::string library;                   // the candidate it was loaded as
};

// Loads the client from the first of FbClientCandidates(program_folder, the
// default instance under `instances`) that holds one; a library, once loaded,
// stays for the life of the process. Throws Failure with FbClientMissing
// when there is none.
FbClientEntry LoadFbClient(const std::string& program_folder, const FbInstancesEntry& instances);

}  // namespace paytrans
