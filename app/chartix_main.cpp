// Chartix, the plot viewer: start-up on the main thread, everything else on the event loop.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
