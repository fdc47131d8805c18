#pragma once
// The program's command line: how the Linux arguments become one, the copy kept for
// "app.commandline", and the tokenising that turns it into configuration entries.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tqm::host {

// The longest copy kept; longer lines are still tokenised whole.
inline constexpr size_t kCommandLineCopyUnits = 1023;

// The arguments after the program's name, joined with blanks.
std::u16string commandLineOf(int argc, const char* const* argv);

// At most the first kCommandLineCopyUnits units.
std::u16string commandLineCopy(std::u16string_view line);

using ConfigEntrySink = std::function<void(std::u16string_view key, std::u16string_view value)>;

// Splits the NUL-terminated `line` at blanks in place (each blank that ends a token becomes a
// terminator) and hands every entry the tokens make to `store`:
//   "/nofullscreen"                NOFULLSCREEN=true
//   "/resoultion" value            RESOULTION=value
//   "/width" w "/height" h         RESOLUTION=<w>x<h>, once both are known and at least 1
//   "/graphicsystem" opengl_es     GRAPHICSYSTEM=opengl_es (any case)
//   key=value                      key=value (either side may be empty)
// A switch's value follows it after exactly one separator: usually the blank, so the value is
// the next token, which is then skipped; any other single character joins the value to the
// switch's own token, and the next token is skipped all the same. A switch is recognised by
// its prefix, so longer tokens that begin with it count as it.
void parseCommandLine(char16_t* line, const ConfigEntrySink& store);

}  // namespace tqm::host
