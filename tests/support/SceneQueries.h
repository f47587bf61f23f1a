#pragma once

#include <string>
#include <string_view>

namespace fenomen {
class HeadlessDriver;
class ViewObject;
}  // namespace fenomen

namespace fenomen::test {

// The object at `path` ("/Canvas/Card/Title"). A missing one fails the test
// with the path, by an exception the test framework reports, never a null
// reference.
ViewObject& ObjectAt(HeadlessDriver& driver, std::string_view path);

// The text of the Text on the object at `path`; a missing object or Text
// fails the test the same way.
std::string TextAt(HeadlessDriver& driver, std::string_view path);

}  // namespace fenomen::test
