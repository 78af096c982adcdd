// Converts the program's PNG icon into raw premultiplied ARGB32 pixels in the machine's byte
// order, run at build time: the window then shows its icon straight from the linked-in
// pixels, with no PNG decoder or image plugin scan at start-up.
// usage: icon_pixels IN.png OUT.argb
#include <cstdio>

#include <QFile>
#include <QImage>
#include <QString>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: icon_pixels IN.png OUT.argb\n");
    return 2;
  }
  QImage image(QString::fromLocal8Bit(argv[1]));
  if (image.isNull() || image.width() != image.height()) {
    std::fprintf(stderr, "icon_pixels: %s is not a square image\n", argv[1]);
    return 1;
  }
  image.convertTo(QImage::Format_ARGB32_Premultiplied);
  QFile out(QString::fromLocal8Bit(argv[2]));
  if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
    std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
    return 1;
  }
  const qsizetype row = static_cast<qsizetype>(image.width()) * 4;
  for (int y = 0; y < image.height(); ++y) {
    if (out.write(reinterpret_cast<const char*>(image.constScanLine(y)), row) != row) {
      std::fprintf(stderr, "icon_pixels: cannot write %s\n", argv[2]);
      return 1;
    }
  }
  return out.flush() ? 0 : 1;
}
