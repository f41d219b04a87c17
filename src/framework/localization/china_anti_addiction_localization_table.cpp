/*
 * Holds a fixed table of Chinese texts and finds them by key, whatever the current language.
 * `Localization::Get` asks `HasKey` first and takes the text from `GetLocalization` when the
 * answer is yes, so a key listed here wins over the same key in the language module. Both methods
 * go through `FindRow`, so they agree on which keys exist. The table is constant, and the one
 * value read at run time is the SMS number from the settings.
 */
#include "framework/localization/china_anti_addiction_localization_table.h"

#include <algorithm>

#include "engine/device/settings.h"

namespace karvex::localization {
namespace {

// Both views point at string literals, which live as long as the program, so a row can be handed
// out by pointer.
struct Row {
    std::string_view key;
    std::string_view text;
};

// A new key must start with "AntiAddiction", or `FindRow` turns it away before looking here.
// Placeholders are numbered by argument, not by place in the sentence: the text with "{3}:{4}"
// takes day, month and year as 0 to 2, then the start's hour and minute, then the end's.
constexpr Row Table[] = {
    {"AntiAddictionPleaseEnterYouMobileNumber", "请输入您的手机号码"},
    {"AntiAddictionNext", "下一步"},
    {"AntiAddictionAgreeTermsOfPolice", "我已阅读并同意"},
    {"AntiAddictionTermsOfService", "服务条款"},
    {"AntiAddictionPrivacyPolicy", "隐私政策"},
    {"AntiAddictionLoginWeChat", "微信登录"},
    {"AntiAddictionLoginWithQq", "QQ登录"},
    {"AntiAddictionPleaseFillMobilePhone", "请填写手机号码"},
    {"AntiAddictionSendSmsTo", "发送短信至"},
    {"AntiAddictionPendingSeconds", "{0} 秒"},
    {"AntiAddictionRealNameRegistration", "实名认证"},
    {"AntiAddictionDearPayerUnrealNameTimeExceeded", "亲爱的玩家，未实名账号只能体验1小时，请完成实名认证后继续游戏。"},
    {"AntiAddictionName", "姓名"},
    {"AntiAddictionPleaseFillName", "请填写真实姓名"},
    {"AntiAddictionCountryArea", "国家/地区"},
    {"AntiAddictionChina", "中国"},
    {"AntiAddictionIdNumber", "身份证号"},
    {"AntiAddictionPleaseFillValidIdNumber", "请填写有效的身份证号"},
    {"AntiAddictionExitTheGame", "退出游戏"},
    {"AntiAddictionRealNameRegistrationGetRewards", "完成实名认证即可领取奖励"},
    {"AntiAddictionRealNameRegistrationInfo", "根据国家相关规定，游戏用户须使用有效身份信息完成实名认证。"},
    {"AntiAddictionAccountIdentity", "账号身份"},
    {"AntiAddictionAdult", "成年人"},
    {"AntiAddictionMinor", "未成年人"},
    {"AntiAddictionRefillIn", "重新填写"},
    {"AntiAddictionConfirmRegistration", "确认认证"},
    {"AntiAddictionNotice", "温馨提示"},
    {"AntiAddictionDearPlayerUnderageTimeExceeded",
     "亲爱的玩家，未成年人每日{3}:{4}至{5}:{6}不能登录游戏，请于{2}年{1}月{0}日再来。"},
    {"AntiAddictionUnderstand", "我知道了"},
    {"AntiAddictionDearPlayerUnderageWeekdayPlayTimeExceeded",
     "亲爱的玩家，未成年人平日每天累计游戏时间不得超过1.5小时，请明天再来。"},
    {"AntiAddictionDearPlayerUnderageHolidayPlayTimeExceeded",
     "亲爱的玩家，未成年人法定节假日每天累计游戏时间不得超过3小时，请明天再来。"},
    {"AntiAddictionNote", "注意"},
    {"AntiAddictionPurchaseBlockChildFull",
     "根据国家相关规定，未满8周岁的用户不能使用游戏付费服务。\n\n关于未成年人消费限制"},
    {"AntiAddictionOnePurchaseLimitTeenFull",
     "根据国家相关规定，8周岁以上未满16周岁的用户，单次充值金额不得超过50元。\n\n关于未成年人消费限制"},
    {"AntiAddictionOnePurchaseLimitYoungFull",
     "根据国家相关规定，16周岁以上未满18周岁的用户，单次充值金额不得超过100元。\n\n关于未成年人消费限制"},
    {"AntiAddictionMonthlyPurchaseLimitTeenFull",
     "根据国家相关规定，8周岁以上未满16周岁的用户，每月充值累计不得超过200元。\n\n关于未成年人消费限制"},
    {"AntiAddictionMonthlyPurchaseLimitYoungFull",
     "根据国家相关规定，16周岁以上未满18周岁的用户，每月充值累计不得超过400元。\n\n关于未成年人消费限制"},
    {"AntiAddictionDearPlayerUnderagePlayTimeExceeded",
     "亲爱的玩家，未成年人平日每天限玩1.5小时，法定节假日每天限玩3小时，您今天的时间已用完。"},
    {"AntiAddictionOnePurchaseLimitTeen", "根据国家相关规定，8周岁以上未满16周岁的用户，单次充值金额不得超过50元。"},
    {"AntiAddictionOnePurchaseLimitYoung", "根据国家相关规定，16周岁以上未满18周岁的用户，单次充值金额不得超过100元。"},
    {"AntiAddictionMonthlyPurchaseLimitTeen",
     "根据国家相关规定，8周岁以上未满16周岁的用户，每月充值累计不得超过200元。"},
    {"AntiAddictionMonthlyPurchaseLimitYoung",
     "根据国家相关规定，16周岁以上未满18周岁的用户，每月充值累计不得超过400元。"},
    {"AntiAddictionPurchaseBlockChild", "根据国家相关规定，未满8周岁的用户不能使用游戏付费服务。"},
};

// Every key of the table begins so: every text the game shows passes here first, and the other keys are turned away
// without a walk of the table.
const Row* FindRow(std::string_view key) {
    if (!key.starts_with("AntiAddiction")) return nullptr;
    // The search is linear and case-sensitive, and the first of two equal keys would win.
    // "AntiAddictionNext" stops at the second row; an unlisted key with the right prefix walks all
    // rows and gives null.
    const Row* row = std::ranges::find(Table, key, &Row::key);
    return row == std::end(Table) ? nullptr : row;
}

}  // namespace

bool ChinaAntiAddictionLocalizationTable::HasKey(std::string_view key) {
    return FindRow(key) != nullptr;
}

std::string ChinaAntiAddictionLocalizationTable::GetLocalization(std::string_view key) {
    const Row* row = FindRow(key);
    // The text is copied because the table's view cannot be appended to. Placeholders stay as
    // written: "{0} 秒" comes back with its "{0}".
    std::string text(row ? row->text : "");
    // The number follows the text directly, with no space, and is read from the settings at each
    // call.
    if (key == "AntiAddictionSendSmsTo") text += Settings::Topic("localization")["complianceSmsNumber"].AsString();
    return text;
}

}  // namespace karvex::localization
