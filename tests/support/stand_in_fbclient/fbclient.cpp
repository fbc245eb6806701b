// A stand-in for the Firebird client on Windows: fbclient.dll with the one
// entry point paytrans looks up, returning a recognisable pointer (the text
// of stand_in_helper.dll) in place of the client's master interface.

extern "C" __declspec(dllimport) const char* stand_in_client_mark();

extern "C" __declspec(dllexport) void* fb_get_master_interface();

void* fb_get_master_interface() { return const_cast<char*>(stand_in_client_mark()); }
