// The settings the frame loads at its creation (every option loader, the recent files, the NC
// posts, the frame's placement) and the placement it saves on the close path.
#pragma once
#include <cstddef>
#include <string>

#include "platform/types.h"
#include "platform/window.h"

// The placement every first run starts from: the frame maximised.
inline constexpr char kDefaultPlacementText[] = "2 3 495 690 -4 -4 17 19 958 635";
inline constexpr char kDefaultShopFile[] = "default-shop.fab";

int LoadSettings(HWND frame);
int SaveWindowPlacement(HWND frame);

// The ten integers in order: flags, show command, minimised x and y, maximised x and y, normal
// left, top, right, bottom. Parse: false (and out untouched) unless all ten are there.
bool ParsePlacementText(const char* text, WINDOWPLACEMENT* out);
std::string FormatPlacementText(const WINDOWPLACEMENT& placement);
// With no fabricator chosen, the default shop shipped beside the program becomes the Vendor.
void ChooseDefaultShop();

// NC post libraries listed in the "posts" settings, asked one at a time for their menu text.
int LoadPostDll(int index);
void UnloadPostDll();
int GetPostDescr(int index, char* name, std::size_t nameSize, char* description, std::size_t descriptionSize);
void AddPostMenuItems(HMENU menu);
