/*
 * Joins the data folder, fixed when this source is compiled, and the name.
 */
#include "support/TestData.h"

std::string TestDataPath(const std::string& name) { return std::string(QM740_TEST_DATA_DIR) + "/" + name; }
