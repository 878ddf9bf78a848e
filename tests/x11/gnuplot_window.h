// Test helper for runs on a real X server (Xvfb): finds the windows gnuplot's x11 terminal
// opens and reads their pixels, so that a test can look at what the user sees. Header only,
// on xcb alone, for the viewer's tests and Kinetra's alike.
#pragma once

#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace x11_test {

struct Connection {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
  Connection() {
    connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) return;
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
  }
  ~Connection() { xcb_disconnect(connection); }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  bool IsOpen() const { return root != 0; }
};

// The window's pixels, 0xRRGGBB each, row by row.
struct Image {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;
  uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The top-level windows named "Gnuplot", in stacking order (the newest last).
inline std::vector<xcb_window_t> GnuplotWindows(const Connection& x) {
  std::vector<xcb_window_t> found;
  std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> tree(
      xcb_query_tree_reply(x.connection, xcb_query_tree(x.connection, x.root), nullptr), &std::free);
  if (!tree) return found;
  const xcb_window_t* children = xcb_query_tree_children(tree.get());
  for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
    std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> name(
        xcb_get_property_reply(x.connection,
                               xcb_get_property(x.connection, 0, children[i], XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 64),
                               nullptr),
        &std::free);
    if (!name) continue;
    const std::string title(static_cast<const char*>(xcb_get_property_value(name.get())),
                            static_cast<size_t>(xcb_get_property_value_length(name.get())));
    if (title.rfind("Gnuplot", 0) == 0) found.push_back(children[i]);
  }
  return found;
}

inline std::optional<Image> ReadWindow(const Connection& x, xcb_window_t window) {
  std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> geometry(
      xcb_get_geometry_reply(x.connection, xcb_get_geometry(x.connection, window), nullptr), &std::free);
  if (!geometry || geometry->depth < 24) return std::nullopt;
  std::unique_ptr<xcb_get_image_reply_t, decltype(&std::free)> reply(
      xcb_get_image_reply(x.connection,
                          xcb_get_image(x.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, geometry->width,
                                        geometry->height, ~0u),
                          nullptr),
      &std::free);
  if (!reply) return std::nullopt;
  Image image;
  image.width = geometry->width;
  image.height = geometry->height;
  const size_t n = static_cast<size_t>(image.width) * image.height;
  if (static_cast<size_t>(xcb_get_image_data_length(reply.get())) < 4 * n) return std::nullopt;
  image.pixels.resize(n);
  const uint8_t* data = xcb_get_image_data(reply.get());
  for (size_t i = 0; i < n; ++i) {
    uint32_t pixel;
    std::memcpy(&pixel, data + 4 * i, 4);
    image.pixels[i] = pixel & 0xFFFFFFu;
  }
  return image;
}

// Where the producer label stands in the top right corner of a graph window: the rows above
// the graph's top border that hold ink in the window's right quarter.
struct TopRightCorner {
  int border = -1;     // the graph's top border: the first row mostly ink there
  int firstInk = -1;   // the first row with ink, -1 for none
  int inkRows = 0;     // rows with ink above the border
};

inline TopRightCorner LookAtTopRightCorner(const Image& image) {
  const uint32_t background = image.At(0, 0);
  TopRightCorner corner;
  const int from = image.width * 3 / 4;
  for (int y = 0; y < image.height && corner.border < 0; ++y) {
    int ink = 0;
    for (int x = from; x < image.width; ++x) ink += image.At(x, y) != background;
    if (2 * ink > image.width - from) {
      corner.border = y;
    } else if (ink > 0) {
      if (corner.firstInk < 0) corner.firstInk = y;
      ++corner.inkRows;
    }
  }
  return corner;
}

// Waits for a gnuplot window that is not among the old ones to have drawn its graph (a top
// border below the window's top), and gives its pixels.
inline std::optional<Image> WaitForNewGnuplotGraph(const Connection& x, const std::vector<xcb_window_t>& old) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    for (xcb_window_t window : GnuplotWindows(x)) {
      bool isOld = false;
      for (xcb_window_t o : old) isOld = isOld || o == window;
      if (isOld) continue;
      const std::optional<Image> image = ReadWindow(x, window);
      if (image && LookAtTopRightCorner(*image).border > 0) return image;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return std::nullopt;
}

}  // namespace x11_test
