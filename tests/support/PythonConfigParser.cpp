/*
 * Runs a short Python script in a child process and rebuilds its answer as a map. The script
 * travels in an environment variable and the file's path as its argument; the answer comes back
 * through a pipe as lines of hex. Nothing is decoded until the child has ended well, so a caller
 * gets the whole file or nullopt.
 */
#include "support/PythonConfigParser.h"

#include <cstdio>
#include <sstream>

namespace qm740::testing {

std::optional<std::map<std::pair<std::string, std::string>, std::string>> ReadWithConfigParser(
    const std::string& path) {
    // Each item as three lines of hex: section, key, value (so blanks and odd
    // characters come through untouched).
    const std::string script =
        "import configparser,sys\n"
        "p=configparser.RawConfigParser(strict=True,interpolation=None,comment_prefixes=(),"
        "inline_comment_prefixes=(),empty_lines_in_values=False)\n"
        "p.read_file(open(sys.argv[1],encoding='latin-1',newline=''))\n"
        "for s in p.sections():\n"
        "  for k,v in p.items(s):\n"
        "    print(s.encode('latin-1').hex());print(k.encode('latin-1').hex());print(v.encode('latin-1').hex())\n";
    const std::string command = "python3 -c \"$QM740_PY\" '" + path + "'";
    setenv("QM740_PY", script.c_str(), 1);
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    while (std::size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // A Python exception gives a nonzero exit status, for instance on a key given twice in a
    // section (strict=True); what was printed before it is dropped.
    if (pclose(pipe) != 0) return std::nullopt;

    auto unhex = [](const std::string& hex) {
        std::string out;
        // Two digits make one byte: "4142" gives "A", then "B". An empty line gives an empty
        // string, so empty values survive.
        for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
        return out;
    };
    std::map<std::pair<std::string, std::string>, std::string> items;
    std::istringstream lines(output);
    std::string s, k, v;
    while (std::getline(lines, s) && std::getline(lines, k) && std::getline(lines, v))
        items[{unhex(s), unhex(k)}] = unhex(v);
    return items;
}

}  // namespace qm740::testing
