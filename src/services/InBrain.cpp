/*
 * Forwards the survey calls to whichever provider the platform layer holds at that moment, and
 * turns a reported credit into diamonds. A missing provider reads as a failure, or as -1 for the
 * reward. Crediting asks for the amount, adds it to the user data and then resets the provider,
 * because an amount left standing would be paid again on the next call.
 */
#include "services/InBrain.h"

#include <string>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"

namespace {

class c_SurveyStandIn : public engine::SurveyProvider {
 public:
  explicit c_SurveyStandIn(int diamonds) : m_Diamonds(diamonds) {}
  bool init(const std::string&) override { return true; }
  bool destroyCallbacks() override { return true; }
  // Nothing earned is reported as -1, not 0, so crediting leaves early.
  int isRewardAvailable() override { return m_Earned > 0 ? m_Earned : -1; }
  bool resetReward() override {
    m_Earned = 0;
    return true;
  }
  bool showSurvey() override {
    engine::logInfo("stand-in survey answered: %d diamonds", m_Diamonds);
    // Amounts add up until resetReward: two surveys of 50 opened before a credit report 100.
    m_Earned += m_Diamonds;
    return true;
  }

 private:
  int m_Diamonds = 0;
  int m_Earned = 0;
};

engine::SurveyProvider* Provider() { return engine::Platform::getSurveyProvider(); }

}  // namespace

bool InBrain::Init(const char* userId) { return Provider() && Provider()->init(userId ? userId : ""); }

bool InBrain::DestroyCallbacks() { return Provider() && Provider()->destroyCallbacks(); }

int InBrain::IsRewardAvailable() { return Provider() ? Provider()->isRewardAvailable() : -1; }

bool InBrain::ResetReward() { return Provider() && Provider()->resetReward(); }

bool InBrain::ShowSurvey() { return Provider() && Provider()->showSurvey(); }

void InBrain::CreditSurveyReward() {
  const int earned = IsRewardAvailable();
  // Without user data the provider is not reset, so a later call can still pay the credit.
  if (earned == -1 || !g_UserData) return;
  if (earned < -1 || earned > kMaxCredit) {
    static bool told = false;
    if (!told) engine::logError("the survey provider reports a credit of %d diamonds: refused", earned);
    told = true;
    ResetReward();
    return;
  }
  g_UserData->AddDiamonds(earned, true);
  ResetReward();
  if (g_Game && g_Game->m_HUD) g_Game->m_HUD->ShowDiamondReward(3);
}

void InstallSurveyStandIn(int diamonds) {
  static c_SurveyStandIn* standIn = nullptr;
  delete standIn;
  standIn = new c_SurveyStandIn(diamonds);
  engine::Platform::setSurveyProvider(standIn);
}
