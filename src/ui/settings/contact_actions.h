#pragma once

struct AppInfo;

// The settings panel's ways to the user guide and to the maker's community.
// Each notice replaces a notice still on screen.
class ContactActions {
public:
    static constexpr int copiedQQNoticeMs = 3000;
    static constexpr int copiedLinkNoticeMs = 10000;

    // Opens the Chinese or the English guide in the browser; when it cannot
    // (no address, nothing opens it) shows "Failed to access the user guide".
    static void openUserGuide(const AppInfo &info, bool chinese);
    // Opens QQ's link that joins the group; when nothing opens it, copies the
    // group number and says so for 3 seconds.
    static void launchQQorCopy(const AppInfo &info);
    // On phones copies the official account's name and says for 10 seconds
    // to follow it in WeChat; on desktops opens the account's page.
    static void followWechatAccount();
    // Opens the author's profile in the Weibo application, else its web page;
    // when neither opens, copies the page's address and says so for 10 seconds.
    static void openWeibo();
};
