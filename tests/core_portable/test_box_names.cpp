// Box names become file names, so a name that Windows cannot store is refused
// on every platform.
#include <doctest/doctest.h>

#include <string>

#include "box_name.h"
#include "errors.h"

using namespace vessa;

// Many of these are near misses of the refused names. A device name counts only as a whole, so
// con2, lpt10, nul_ and auxiliaire pass, and com0 passes because the number 0 is not among the
// reserved ones. Dots, spaces, capitals and letters outside ASCII are allowed.
TEST_CASE("box names that make portable file names") {
  const char* accepted[] = {
      // the application's seven boxes, lower-cased as the engine uses them
      "equipements", "interventions", "pannes", "collaborateurs", "reservations", "articles", "kanbantasks",
      "kanbanTasks", "console", "con2", "com0", "lpt10", "auxiliaire", "nul_", "my box", "caf\xc3\xa9",
      "a.b", ".hidden", "com\xc2\xb9x",
  };
  for (const std::string name : accepted) {
    CAPTURE(name);
    // The query and the throwing check are both tried, so they cannot drift apart.
    CHECK_FALSE(boxNameProblem(name).has_value());
    CHECK_NOTHROW(checkBoxName(name));
  }
}

TEST_CASE("box names refused") {
  struct Case {
    std::string name;
    const char* problem;
  };
  // The null case passes its length, 3 + 1 + 4 = 8, because a plain literal would end at the null
  // and hide it. Device names are matched without regard to case, up to the first dot and without
  // trailing spaces, and reported in capitals: "nul.tar.gz" gives NUL and "aux .old" gives AUX.
  const Case cases[] = {
      {"a/b", "it contains a path separator"},
      {"..\\up", "it contains a path separator"},
      {"/", "it contains a path separator"},
      {"a<b", "it contains the character \"<\""},
      {"a>b", "it contains the character \">\""},
      {"c:box", "it contains the character \":\""},
      {"say\"hi\"", "it contains the character \"\"\""},
      {"a|b", "it contains the character \"|\""},
      {"why?", "it contains the character \"?\""},
      {"all*", "it contains the character \"*\""},
      {"tab\there", "it contains a control character"},
      {"line\n", "it contains a control character"},
      {std::string("nul\0byte", 8), "it contains a control character"},
      {"del\x7f", "it contains a control character"},
      {"con", "\"CON\" is a reserved device name"},
      {"CON", "\"CON\" is a reserved device name"},
      {"Prn", "\"PRN\" is a reserved device name"},
      {"aux", "\"AUX\" is a reserved device name"},
      {"nul", "\"NUL\" is a reserved device name"},
      {"com1", "\"COM1\" is a reserved device name"},
      {"COM9", "\"COM9\" is a reserved device name"},
      {"lpt1", "\"LPT1\" is a reserved device name"},
      {"lpt9", "\"LPT9\" is a reserved device name"},
      {"con.txt", "\"CON\" is a reserved device name"},
      {"nul.tar.gz", "\"NUL\" is a reserved device name"},
      {"aux .old", "\"AUX\" is a reserved device name"},
  };
  for (const auto& c : cases) {
    CAPTURE(c.name);
    const auto problem = boxNameProblem(c.name);
    // Ends the test case before an empty optional is dereferenced below.
    REQUIRE(problem.has_value());
    CHECK(*problem == c.problem);
    try {
      checkBoxName(c.name);
      FAIL("no error for a refused name");
    } catch (const VessaError& e) {
      // The exception wraps the same reason text and quotes the name as given, control characters
      // included.
      CHECK(e.message() == "The box name \"" + c.name + "\" cannot be used as a file name: " + c.problem + ".");
    }
  }
}
