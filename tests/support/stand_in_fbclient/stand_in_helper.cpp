// A DLL the stand-in Firebird client needs, kept beside it as a real client
// keeps its runtime libraries: the client loads only when Windows looks for
// its dependencies in the client's own folder.

extern "C" __declspec(dllexport) const char* stand_in_client_mark();

const char* stand_in_client_mark() { return "paytrans stand-in fbclient"; }
