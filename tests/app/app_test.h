#pragma once

#include <QObject>
#include <functional>
#include <memory>
#include <vector>

namespace paytrans::test_support {

// Makes one Qt Test object.
using AppTestFactory = std::function<std::unique_ptr<QObject>()>;

// Every Qt Test class of this binary, in the order they registered.
std::vector<AppTestFactory>& AppTests();

// Adds a test class to the binary; returns true so it can initialise a static.
bool RegisterAppTest(AppTestFactory factory);

}  // namespace paytrans::test_support

// Registers the Qt Test class `Class` (default-constructible) to run in main().
#define PAYTRANS_APP_TEST(Class)                          \
  [[maybe_unused]] static const bool kRegistered##Class = \
      ::paytrans::test_support::RegisterAppTest([] { return std::unique_ptr<QObject>(std::make_unique<Class>()); })
