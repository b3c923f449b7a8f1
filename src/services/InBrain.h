#pragma once
// The bridge to the paid-survey provider: start it with the player's identifier, ask
// how many diamonds its surveys earned, mark them credited, open the survey wall. On the
// desktop the provider has no surveys (-1) unless a stand-in is installed.

class InBrain {
 public:
  static bool Init(const char* userId);
  static bool DestroyCallbacks();
  // Diamonds earned and not yet credited, or -1.
  static int IsRewardAvailable();
  static bool ResetReward();
  static bool ShowSurvey();

  // Credits what the surveys earned: the diamonds are added (saved), the provider told,
  // and the HUD shows its diamond reward. A credit that makes no sense (below -1, or
  // more than kMaxCredit) is refused once in the log and marked credited.
  static constexpr int kMaxCredit = 10000;
  static void CreditSurveyReward();
};

// A stand-in provider for trying the crediting path on the desktop: each survey opened
// earns `diamonds` (--survey-credit N).
void InstallSurveyStandIn(int diamonds);
