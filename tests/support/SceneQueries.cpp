/*
 * Looks objects up by path through the driver and turns a failed lookup into a std::runtime_error
 * that names the path. TextAt goes through ObjectAt, so a missing object and a missing Text give
 * different messages.
 */
#include "support/SceneQueries.h"

#include <stdexcept>

#include "platform/core/HeadlessDriver.h"
#include "platform/core/Text.h"
#include "platform/core/ViewObject.h"

namespace fenomen::test {

ViewObject& ObjectAt(HeadlessDriver& driver, std::string_view path) {
  ViewObject* object = driver.Find(path);
  if (object == nullptr) throw std::runtime_error("no object at " + std::string(path));
  return *object;
}

std::string TextAt(HeadlessDriver& driver, std::string_view path) {
  Text* text = ObjectAt(driver, path).Get<Text>();
  if (text == nullptr) throw std::runtime_error("no Text at " + std::string(path));
  return text->text;
}

}  // namespace fenomen::test
