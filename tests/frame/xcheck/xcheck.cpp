// Test helper for the real X server: waits for a top-level window by title, checks on a screenshot
// that it shows its background colour (not a blank screen), saves the shot, then asks it to close.
// Usage: xcheck TITLE RRGGBB SHOT.ppm TIMEOUT_MS   (exit 0 when all of it worked)
#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, std::strlen(name), name), nullptr);
  xcb_atom_t a = r != nullptr ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(r);
  return a;
}

std::string Title(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_property_reply_t* r =
      xcb_get_property_reply(c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
  std::string s;
  if (r != nullptr) {
    s.assign(static_cast<const char*>(xcb_get_property_value(r)), static_cast<std::size_t>(xcb_get_property_value_length(r)));
  }
  std::free(r);
  return s;
}

bool Viewable(xcb_connection_t* c, xcb_window_t w) {
  xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), nullptr);
  bool v = r != nullptr && r->map_state == XCB_MAP_STATE_VIEWABLE;
  std::free(r);
  return v;
}

// The first viewable window with the title, looking through the root's children and theirs
// (a window manager would put a frame around it).
xcb_window_t Find(xcb_connection_t* c, xcb_window_t parent, const std::string& title, int depth) {
  xcb_query_tree_reply_t* t = xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr);
  if (t == nullptr) return XCB_WINDOW_NONE;
  xcb_window_t found = XCB_WINDOW_NONE;
  xcb_window_t* kids = xcb_query_tree_children(t);
  int n = xcb_query_tree_children_length(t);
  for (int i = 0; i < n && found == XCB_WINDOW_NONE; ++i) {
    if (Title(c, kids[i]) == title && Viewable(c, kids[i])) found = kids[i];
    else if (depth > 0) found = Find(c, kids[i], title, depth - 1);
  }
  std::free(t);
  return found;
}

struct Shot {
  int width = 0, height = 0;
  std::vector<std::uint32_t> rgb;  // 0x00RRGGBB
};

bool Grab(xcb_connection_t* c, xcb_screen_t* s, Shot* shot) {
  xcb_get_image_reply_t* r = xcb_get_image_reply(
      c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, s->root, 0, 0, s->width_in_pixels, s->height_in_pixels, ~0u),
      nullptr);
  if (r == nullptr) return false;
  shot->width = s->width_in_pixels;
  shot->height = s->height_in_pixels;
  const std::uint8_t* data = xcb_get_image_data(r);
  int len = xcb_get_image_data_length(r);
  bool ok = len >= shot->width * shot->height * 4;  // 24-bit depth, 32 bits per pixel: B G R X
  if (ok) {
    shot->rgb.resize(static_cast<std::size_t>(shot->width) * shot->height);
    for (std::size_t i = 0; i < shot->rgb.size(); ++i) {
      shot->rgb[i] = (std::uint32_t{data[i * 4 + 2]} << 16) | (std::uint32_t{data[i * 4 + 1]} << 8) | data[i * 4];
    }
  }
  std::free(r);
  return ok;
}

void Save(const Shot& s, const char* path) {
  FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return;
  std::fprintf(f, "P6\n%d %d\n255\n", s.width, s.height);
  for (std::uint32_t p : s.rgb) {
    unsigned char px[3] = {static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 8),
                           static_cast<unsigned char>(p)};
    std::fwrite(px, 1, 3, f);
  }
  std::fclose(f);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: xcheck TITLE RRGGBB SHOT.ppm TIMEOUT_MS\n");
    return 2;
  }
  std::string title = argv[1];
  auto expected = static_cast<std::uint32_t>(std::strtoul(argv[2], nullptr, 16));
  int timeoutMs = std::atoi(argv[4]);
  xcb_connection_t* c = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(c)) {
    std::fprintf(stderr, "xcheck: no X display\n");
    return 3;
  }
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
  };
  xcb_window_t win = XCB_WINDOW_NONE;
  while (win == XCB_WINDOW_NONE && elapsed() < timeoutMs) {
    win = Find(c, screen->root, title, 2);
    if (win == XCB_WINDOW_NONE) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (win == XCB_WINDOW_NONE) {
    std::fprintf(stderr, "xcheck: no window titled \"%s\" appeared\n", title.c_str());
    return 4;
  }
  // Where the window is on the screen, and how large.
  xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, win), nullptr);
  xcb_translate_coordinates_reply_t* t =
      xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, win, screen->root, 0, 0), nullptr);
  if (g == nullptr || t == nullptr) return 5;
  int wx = t->dst_x, wy = t->dst_y, ww = g->width, wh = g->height;
  std::free(g);
  std::free(t);
  // The window paints from the program's message loop: wait until most of it shows its colour.
  Shot shot;
  double share = 0;
  std::size_t distinct = 0;
  do {
    if (!Grab(c, screen, &shot)) return 6;
    long inside = 0, matching = 0;
    for (int y = std::max(0, wy); y < std::min(shot.height, wy + wh); ++y) {
      for (int x = std::max(0, wx); x < std::min(shot.width, wx + ww); ++x) {
        ++inside;
        matching += shot.rgb[static_cast<std::size_t>(y) * shot.width + x] == expected;
      }
    }
    share = inside > 0 ? static_cast<double>(matching) / inside : 0;
    distinct = 0;
    for (std::uint32_t p : shot.rgb) {
      if (p != shot.rgb[0]) {
        distinct = 1;
        break;
      }
    }
    if (share < 0.9) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  } while (share < 0.9 && elapsed() < timeoutMs);
  Save(shot, argv[3]);
  std::printf("xcheck: window %dx%d at %d,%d, %.1f%% in its colour\n", ww, wh, wx, wy, share * 100);
  if (distinct == 0) {
    std::fprintf(stderr, "xcheck: the screenshot is blank\n");
    return 7;
  }
  if (share < 0.9) {
    std::fprintf(stderr, "xcheck: the window does not show its background colour %06x\n", expected);
    return 8;
  }
  // Close it as a window manager's close button does, then wait until the window is gone. The waiting
  // matters: disconnecting right after the send could drop the request before the server handled it
  // (a run in thirty-five under load); the round trips of the wait make sure it was delivered.
  xcb_client_message_event_t ev{};
  ev.response_type = XCB_CLIENT_MESSAGE;
  ev.format = 32;
  ev.window = win;
  ev.type = Atom(c, "WM_PROTOCOLS");
  ev.data.data32[0] = Atom(c, "WM_DELETE_WINDOW");
  ev.data.data32[1] = XCB_CURRENT_TIME;
  for (int attempt = 0; attempt < 10; ++attempt) {
    xcb_send_event(c, 0, win, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    for (int i = 0; i < 20 && Viewable(c, win); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (!Viewable(c, win)) break;
    std::fprintf(stderr, "xcheck: close request %d unanswered, asking again\n", attempt + 1);
  }
  xcb_disconnect(c);
  return 0;
}
