// The test's X connection (see x_session.h): XTEST for input, GetImage for the screen, and the
// window manager's properties read as they stand on the server.
#include "x_session.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace xsession {
namespace {

// One connection is shared by every function here. Open fills it and the others use its pointers
// without checking them, so they may run only after Open has returned true and before Close.
struct Session {
  xcb_connection_t* c = nullptr;
  xcb_screen_t* screen = nullptr;
  xcb_keycode_t minKey = 0;
  int perCode = 0;
  std::vector<xcb_keysym_t> map;
};
Session gX;

// XCB hands out replies allocated with malloc, which the caller must free. A failed request gives
// a null reply, which becomes an empty pointer that the callers test.
template <typename T>
std::unique_ptr<T, void (*)(void*)> Owned(T* p) {
  return std::unique_ptr<T, void (*)(void*)>(p, std::free);
}

xcb_atom_t Atom(const char* name) {
  auto r = Owned(xcb_intern_atom_reply(gX.c, xcb_intern_atom(gX.c, 0, std::strlen(name), name), nullptr));
  return r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::string AtomName(xcb_atom_t a) {
  auto r = Owned(xcb_get_atom_name_reply(gX.c, xcb_get_atom_name(gX.c, a), nullptr));
  if (!r) return {};
  return std::string(xcb_get_atom_name_name(r.get()), static_cast<std::size_t>(xcb_get_atom_name_name_length(r.get())));
}

std::string Property(xcb_window_t w, xcb_atom_t property) {
  // The length counts 32-bit units, so at most 4096 bytes come back and a longer value is cut. A
  // property that is not set gives an empty string, just as a failed request does.
  auto r = Owned(xcb_get_property_reply(gX.c, xcb_get_property(gX.c, 0, w, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
                                        nullptr));
  if (!r) return {};
  return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                     static_cast<std::size_t>(xcb_get_property_value_length(r.get())));
}

xcb_keycode_t CodeOf(xcb_keysym_t sym, bool* shifted) {
  *shifted = false;
  // The map is flat, with perCode keysyms for each keycode, and column 1 is the one reached with
  // Shift. With minKey 8 and perCode 7, index 211 is row 30, column 1: keycode 38, shifted. The
  // first match wins.
  for (std::size_t i = 0; i < gX.map.size(); ++i) {
    if (gX.map[i] != sym) continue;
    *shifted = (i % static_cast<std::size_t>(gX.perCode)) == 1;
    return static_cast<xcb_keycode_t>(gX.minKey + i / static_cast<std::size_t>(gX.perCode));
  }
  // X keycodes start at 8, so 0 is free to mean that no key carries the keysym.
  return 0;
}

void Fake(std::uint8_t type, std::uint8_t detail) {
  xcb_test_fake_input(gX.c, type, detail, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
}

}  // namespace

// A false return leaves the connection in gX, so Close is still needed to release it.
bool Open() {
  gX.c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(gX.c)) return false;
  gX.screen = xcb_setup_roots_iterator(xcb_get_setup(gX.c)).data;
  auto version = Owned(xcb_test_get_version_reply(gX.c, xcb_test_get_version(gX.c, 2, 1), nullptr));
  if (!version) return false;
  const xcb_setup_t* setup = xcb_get_setup(gX.c);
  gX.minKey = setup->min_keycode;
  auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
  auto km = Owned(xcb_get_keyboard_mapping_reply(gX.c, xcb_get_keyboard_mapping(gX.c, gX.minKey, count), nullptr));
  if (!km) return false;
  gX.perCode = km->keysyms_per_keycode;
  const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(km.get());
  // The keysyms lie inside the reply, which is freed on return, so they are copied.
  gX.map.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(km.get()));
  return true;
}

void Close() {
  if (gX.c != nullptr) xcb_disconnect(gX.c);
  // Clearing the state lets a second Close do nothing and a later Open start afresh.
  gX = Session{};
}

void Key(std::uint32_t keysym) {
  bool shifted = false;
  xcb_keycode_t code = CodeOf(keysym, &shifted);
  // A keysym missing from the layout is skipped silently, so Type can drop a character without
  // reporting it.
  if (code == 0) return;
  bool dummy = false;
  xcb_keycode_t shift = CodeOf(0xffe1, &dummy);  // Shift_L
  if (shifted) Fake(XCB_KEY_PRESS, shift);
  Fake(XCB_KEY_PRESS, code);
  Fake(XCB_KEY_RELEASE, code);
  if (shifted) Fake(XCB_KEY_RELEASE, shift);
  Flush();
}

void Type(const std::string& text) {
  // Without the cast, a character above 0x7F would turn negative where char is signed and become a
  // huge keysym.
  for (char ch : text) Key(static_cast<unsigned char>(ch));  // Latin-1 keysyms equal their codes
}

void MoveTo(int x, int y) {
  // Detail 0 makes the position absolute within the root window; 1 would make it relative to the
  // pointer.
  xcb_test_fake_input(gX.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, gX.screen->root, static_cast<std::int16_t>(x),
                      static_cast<std::int16_t>(y), 0);
  Flush();
}

void Button(bool down) {
  Fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, 1);
  Flush();
}

// XCB queues requests on the client side, so faked input may not reach the server until this runs.
void Flush() { xcb_flush(gX.c); }

QImage Screen() {
  int w = gX.screen->width_in_pixels, h = gX.screen->height_in_pixels;
  auto r = Owned(xcb_get_image_reply(
      gX.c, xcb_get_image(gX.c, XCB_IMAGE_FORMAT_Z_PIXMAP, gX.screen->root, 0, 0, static_cast<std::uint16_t>(w),
                          static_cast<std::uint16_t>(h), ~0u),
      nullptr));
  if (!r || xcb_get_image_data_length(r.get()) < w * h * 4) return QImage();
  // 24-bit depth in 32-bit pixels, B G R X: the layout of Qt's RGB32 on a little-endian machine.
  QImage img(xcb_get_image_data(r.get()), w, h, w * 4, QImage::Format_RGB32);
  // The QImage only wraps the reply's buffer, so a deep copy must be made before that is freed.
  return img.copy();
}

std::string Title(std::uint32_t window) {
  std::string name = Property(window, Atom("_NET_WM_NAME"));
  return name.empty() ? Property(window, XCB_ATOM_WM_NAME) : name;
}

QRect Geometry(std::uint32_t window) {
  auto g = Owned(xcb_get_geometry_reply(gX.c, xcb_get_geometry(gX.c, window), nullptr));
  // Under a reparenting window manager, the geometry's own x and y are relative to the frame, so
  // the window's origin is translated to the root instead.
  auto t = Owned(xcb_translate_coordinates_reply(gX.c, xcb_translate_coordinates(gX.c, window, gX.screen->root, 0, 0),
                                                 nullptr));
  if (!g || !t) return QRect();
  return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

QRect FrameOf(std::uint32_t window) {
  xcb_window_t w = window;
  // Climbs until the parent is the root, for at most 16 levels. A failed query stops it at the
  // last window reached.
  for (int guard = 0; guard < 16; ++guard) {
    auto t = Owned(xcb_query_tree_reply(gX.c, xcb_query_tree(gX.c, w), nullptr));
    if (!t || t->parent == t->root || t->parent == XCB_WINDOW_NONE) break;
    w = t->parent;
  }
  return Geometry(w);
}

std::vector<std::string> AllowedActions(std::uint32_t window) {
  std::string raw = Property(window, Atom("_NET_WM_ALLOWED_ACTIONS"));
  std::vector<std::string> names;
  for (std::size_t i = 0; i + 4 <= raw.size(); i += 4) {
    xcb_atom_t a;
    std::memcpy(&a, raw.data() + i, 4);
    names.push_back(AtomName(a));
  }
  return names;
}

MotifHints Motif(std::uint32_t window) {
  std::string raw = Property(window, Atom("_MOTIF_WM_HINTS"));
  MotifHints h;
  if (raw.size() < 12) return h;
  std::uint32_t words[3];
  std::memcpy(words, raw.data(), sizeof words);
  // The first word's bits tell which of the others count: flags 2 with decorations 0 gives
  // functions -1 and decorations 0, so an explicit zero stays distinct from unset.
  if (words[0] & 1) h.functions = words[1];
  if (words[0] & 2) h.decorations = words[2];
  return h;
}

bool WindowManagerRuns() { return !Property(gX.screen->root, Atom("_NET_SUPPORTING_WM_CHECK")).empty(); }

}  // namespace xsession
