#pragma once

#include <functional>
#include <string>
#include <vector>

namespace fenomen {

class Log;
class MainThreadQueue;

enum class ConsentAnswer { Accepted, Declined };

struct ConsentPartner {
  std::string name;
  std::string url;  // its privacy policy
};

// What the consent screen shows besides its question.
struct ConsentRequest {
  std::string policyUrl;                 // the game's privacy policy
  std::vector<ConsentPartner> partners;  // the ad partners, in their fixed order
};

// The platform side of the consent module: the screen that asks the player.
// The answer always comes through the main-thread queue, never inside Show.
class ConsentDialog {
 public:
  using Done = std::function<void(ConsentAnswer)>;
  virtual ~ConsentDialog() = default;

  // Opens the question; a second Show while it is open replaces the first's
  // `done`.
  virtual void Show(const ConsentRequest& request, Done done) = 0;
  virtual bool IsOpen() const = 0;

  void AttachQueue(MainThreadQueue& queue) { queue_ = &queue; }

 protected:
  void Answer(Done done, ConsentAnswer answer);

 private:
  MainThreadQueue* queue_ = nullptr;
};

// Where no consent screen is on stage (tests on small fixtures): the
// question is logged and stays unanswered, so nothing is taken for granted.
class NoConsentDialog : public ConsentDialog {
 public:
  explicit NoConsentDialog(Log& log) : log_(log) {}
  void Show(const ConsentRequest& request, Done done) override;
  bool IsOpen() const override { return false; }
  int shown = 0;

 private:
  Log& log_;
};

}  // namespace fenomen
