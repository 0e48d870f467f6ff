#pragma once
#include <string>

// The full path of a file under tests/data. The folder's place is known only
// to the one source file that builds this path, so every other test object
// stays the same wherever the tree is checked out, and a compiler cache can
// share it between clones.
std::string TestDataPath(const std::string& name);
