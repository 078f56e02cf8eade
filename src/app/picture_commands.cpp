/*
 * Adds the commands pack, unpack and info, which build a picture file from a folder of sprite
 * PNGs, take one apart, and report its sprites and sizes. The parser's callbacks do no work
 * themselves: each stores an action that holds the shared arguments, for the caller to run. The
 * actions go through runTool, which turns exceptions into a message and an exit code, so the
 * helpers simply throw. File errors become PictureError on the way, the type that the commands
 * catch to add a file name.
 */
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "app/commands.h"
#include "graphics/picture_file.h"
#include "graphics/picture_state.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

// One set serves all three commands. info leaves out empty, and pack leaves both flags false.
struct PictureArgs {
  std::string in, out;
  bool compressed = false, uncompressed = false;
};

std::vector<std::uint8_t> readFile(const fs::path& p) {
  try {
    return readWholeFile(p, kLargestPictureFile, "picture file");
  } catch (const FileError& e) {
    throw PictureError(e.what());
  }
}

void writeFile(const fs::path& p, const std::vector<std::uint8_t>& bytes) {
  try {
    replaceFile(p, bytes);
  } catch (const FileError& e) {
    throw PictureError(e.what());
  }
}

// A flag wins over the name. The parser refuses both flags together, so the order of the two tests
// does not matter.
bool formOf(const PictureArgs& a) {
  if (a.compressed) return true;
  if (a.uncompressed) return false;
  return nameSaysCompressed(a.in);
}

// The uncompressed form of a picture file as the program reads it.
std::vector<std::uint8_t> expandedForm(const std::vector<std::uint8_t>& file, bool compressed) {
  if (compressed) return expandPictureFile(file);
  // The difference is taken only past the limit, so the unsigned subtraction cannot wrap: 5 bytes
  // too many are reported as 5.
  if (file.size() > static_cast<std::size_t>(kSpriteBufferBytes))
    throw PictureError("the file is " + std::to_string(file.size()) + " bytes, " +
                       std::to_string(file.size() - kSpriteBufferBytes) +
                       " bytes past the limit of " + std::to_string(kSpriteBufferBytes));
  return file;
}

int runTool(const char* name, const std::function<void()>& body) {
  try {
    body();
    return kExitDone;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "yulora %s: %s\n", name, e.what());
    return kExitError;
  }
}

int pack(const PictureArgs& a) {
  return runTool("pack", [&] {
    std::vector<SpriteImage> sprites;
    // The order given by spriteFiles becomes the order in the picture file.
    for (const fs::path& p : spriteFiles(a.in)) sprites.push_back(readSpritePng(p));
    // pack has no flag for the form; the output's name alone decides it.
    const bool compressed = nameSaysCompressed(a.out);
    std::vector<std::uint8_t> bytes;
    // Errors from building get the output's name, while those from reading a PNG pass unchanged,
    // as they concern another file. The bytes are complete before writeFile, so a refused set
    // leaves OUT untouched.
    try {
      bytes = writePictureFile(sprites, compressed);
    } catch (const PictureError& e) {
      throw PictureError(fs::path(a.out).filename().string() + ": " + e.what());
    }
    writeFile(a.out, bytes);
  });
}

int unpack(const PictureArgs& a) {
  return runTool("unpack", [&] {
    // All sprites are read before the folder is made, so a bad picture file does not leave an
    // empty folder behind.
    std::vector<SpriteImage> sprites;
    try {
      sprites = readSpriteSet(expandedForm(readFile(a.in), formOf(a)));
    } catch (const PictureError& e) {
      throw PictureError(fs::path(a.in).filename().string() + ": " + e.what());
    }
    fs::create_directories(a.out);
    for (std::size_t i = 0; i < sprites.size(); ++i) {
      char name[32];
      // Numbers start at 1 and have at least two digits: 01.png, 12.png, 100.png. Files already
      // there under other names are left alone.
      std::snprintf(name, sizeof name, "%02zu.png", i + 1);
      writeSpritePng(sprites[i], fs::path(a.out) / name);
    }
  });
}

int info(const PictureArgs& a) {
  return runTool("info", [&] {
    const std::vector<std::uint8_t> file = readFile(a.in);
    const bool compressed = formOf(a);
    std::vector<std::uint8_t> expanded;
    std::vector<SpriteImage> sprites;
    try {
      expanded = expandedForm(file, compressed);
      sprites = readSpriteSet(expanded);
    } catch (const PictureError& e) {
      throw PictureError(fs::path(a.in).filename().string() + ": " + e.what());
    }
    std::printf("%s: %s, %zu sprites\n", fs::path(a.in).filename().string().c_str(),
                compressed ? "compressed" : "uncompressed", sprites.size());
    std::printf("expanded: %zu bytes (limit %d)\n", expanded.size(), kSpriteBufferBytes);
    // Only a compressed file has a packed size of its own; otherwise the file and the expanded
    // form are the same bytes.
    if (compressed)
      std::printf("packed: %zu bytes (limit %d)\n", file.size(), kPackedBufferBytes);
    else
      std::printf("packed: none, the file is the expanded form\n");
    // Widths are held in pixels, four to a byte, so a sprite 16 pixels wide is shown as 4 bytes.
    for (std::size_t i = 0; i < sprites.size(); ++i)
      std::printf("sprite %2zu: %3d bytes x %3d rows (%d x %d pixels)\n", i + 1,
                  sprites[i].width / 4, sprites[i].height, sprites[i].width, sprites[i].height);
  });
}

}  // namespace

void addPictureCommands(CLI::App& app, CommandAction& action) {
  // CLI11 writes through references to these fields after this function has returned, so every
  // callback and action shares ownership of them.
  auto args = std::make_shared<PictureArgs>();

  CLI::App* p = app.add_subcommand("pack",
                                   "make a picture file from the sprites 01.png, "
                                   "02.png, ... of a folder (compressed when the "
                                   "name's fourth character is C)");
  p->add_option("SRC_DIR", args->in, "folder of sprite PNGs")->required();
  p->add_option("OUT", args->out, "picture file to write, e.g. X03C.HSL")->required();
  // args is copied into the action, but action itself is captured by reference and must outlive
  // the parsing.
  p->callback([args, &action] { action = [args] { return pack(*args); }; });

  // Gives unpack and info the same pair of flags; excludes makes giving both a parse error.
  auto form = [args](CLI::App* c) {
    auto* on = c->add_flag("--compressed", args->compressed, "the file is compressed");
    auto* off = c->add_flag("--uncompressed", args->uncompressed, "the file is not compressed");
    on->excludes(off);
  };

  CLI::App* u = app.add_subcommand("unpack", "write each sprite of a picture file as a PNG");
  u->add_option("IN", args->in, "picture file")->required();
  u->add_option("OUT_DIR", args->out, "folder for 01.png, 02.png, ...")->required();
  form(u);
  u->callback([args, &action] { action = [args] { return unpack(*args); }; });

  CLI::App* i = app.add_subcommand("info", "show a picture file's sprites and sizes");
  i->add_option("IN", args->in, "picture file")->required();
  form(i);
  i->callback([args, &action] { action = [args] { return info(*args); }; });
}

}  // namespace yulora
