#include "app/display.h"

#include <cstdlib>

#ifdef _WIN32
#include <windows.h>

#include <vector>
#else
#include <unistd.h>

#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>

#include "platform/shared_library.h"
#endif

namespace paytrans {

namespace {

#ifndef _WIN32

// The variable's value; empty when it is not set.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// Whether the X display `name` accepts a connection, asked through the X
// client library the window's X support loads itself; false without it.
bool XDisplayAnswers(const std::string& name) {
  struct Connection;
  std::string error;
  const auto connect =
      reinterpret_cast<Connection* (*)(const char*, int*)>(LibrarySymbol("libxcb.so.1", "xcb_connect", error));
  const auto hasError =
      reinterpret_cast<int (*)(Connection*)>(LibrarySymbol("libxcb.so.1", "xcb_connection_has_error", error));
  const auto disconnect =
      reinterpret_cast<void (*)(Connection*)>(LibrarySymbol("libxcb.so.1", "xcb_disconnect", error));
  if (connect == nullptr || hasError == nullptr || disconnect == nullptr) return false;
  Connection* connection = connect(name.c_str(), nullptr);
  const bool answers = connection != nullptr && hasError(connection) == 0;
  if (connection != nullptr) disconnect(connection);
  return answers;
}

// Whether the Wayland display `name` (a socket in XDG_RUNTIME_DIR, or a
// path) accepts a connection.
bool WaylandDisplayAnswers(const std::string& name) {
  const std::string path = name.front() == '/' ? name : Environment("XDG_RUNTIME_DIR") + "/" + name;
  sockaddr_un address{};
  if (path.size() >= sizeof address.sun_path) return false;
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  ::close(fd);
  return answers;
}

#endif

#ifdef _WIN32

std::string Utf8(const wchar_t* text) {
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  if (size <= 1) return {};
  std::string utf8(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), size, nullptr, nullptr);
  utf8.resize(static_cast<std::size_t>(size - 1));
  return utf8;
}

#endif

}  // namespace

DisplayFound FindDisplay() {
#ifdef _WIN32
  HWINSTA station = GetProcessWindowStation();
  USEROBJECTFLAGS flags{};
  // A station that cannot be asked is taken as seen: the window then shows
  // as it always did.
  if (station == nullptr || !GetUserObjectInformationW(station, UOI_FLAGS, &flags, sizeof flags, nullptr) ||
      (flags.dwFlags & WSF_VISIBLE) != 0)
    return {true, {}, {}};
  std::vector<wchar_t> name(256, L'\0');
  DWORD needed = 0;
  if (!GetUserObjectInformationW(station, UOI_NAME, name.data(), static_cast<DWORD>(name.size() * sizeof(wchar_t)),
                                 &needed))
    name.assign(1, L'\0');
  const std::string unseen = Utf8(name.data());
  return {false, {}, unseen.empty() ? std::string("?") : unseen};
#else
  if (!Environment("QT_QPA_PLATFORM").empty()) return {true, {}, {}};
  const std::string wayland = Environment("WAYLAND_DISPLAY");
  if (!wayland.empty() && WaylandDisplayAnswers(wayland)) return {true, {}, {}};
  const std::string x = Environment("DISPLAY");
  if (!x.empty() && XDisplayAnswers(x)) return {true, {}, {}};
  return {false, !x.empty() ? x : wayland, {}};
#endif
}

}  // namespace paytrans
