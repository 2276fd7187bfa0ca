#pragma once

#include "store/SettingsCatalog.h"

namespace rilo::store::settings {

// Choices of the windows that the original settings table does not have, under "Options".

// The session opened last (its full path), preselected in the welcome window.
inline const Setting LastSession{section::Options, QStringLiteral("LastSession"), QString()};

// The packets opened so far, newest first, each "name|size|modified" (the modification time in
// seconds since 1970): the welcome window marks a packet already opened.
inline const ListSetting OpenedPackets{section::Options, QStringLiteral("OpenedPackets"),
                                       QStringLiteral("OpenedPacket")};

// Toolbars show their buttons' captions under the icons (1) or the icons alone (0).
inline const Setting ToolbarText{section::Options, QStringLiteral("ToolbarText"),
                                 QStringLiteral("0")};

// The main window's folder tree width in twips, under "Custom Settings" with the window's
// placement; written once the user has dragged the tree's edge. 0 (never dragged): the tree
// takes the width its names and counts need.
inline const Setting MainTreeWidth{section::CustomSettings, QStringLiteral("MainTreeWidth"),
                                   QStringLiteral("0")};
// The main window's reading pane, under "Custom Settings" with the window's placement: shown
// (1) or not, beside the list (1) or below it, and the list's and the pane's sizes in pixels
// ("320,400"; empty: the first start's split).
inline const Setting ReadingPaneShown{section::CustomSettings, QStringLiteral("ReadingPane"),
                                      QStringLiteral("1")};
inline const Setting ReadingPaneBeside{section::CustomSettings, QStringLiteral("ReadingPaneBeside"),
                                       QStringLiteral("0")};
inline const Setting ReadingPaneSizes{section::CustomSettings, QStringLiteral("ReadingPaneSizes"),
                                      QString()};

} // namespace rilo::store::settings
