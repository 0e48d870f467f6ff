#pragma once
#include <gtest/gtest.h>

#include <string>

#include "editors/EditorPresenter.h"
#include "support/DatFileSupport.h"

namespace qm740::testing {

// One editor's presenter over a full configuration of a dat file in a
// temporary folder, loaded before each test.
class EditorPresenterTest : public ::testing::Test {
protected:
    explicit EditorPresenterTest(const EditorDefinition& definition) : editor{definition, config} {}

    DatFileWorld world;
    Configuration config = FullConfiguration(world.Path("site.dat"));
    EditorPresenter editor;

    void SetUp() override { editor.Load(); }

    // Element `index` of the field `name` whose controls start past `offset`.
    FieldRef At(const std::string& name, std::size_t index, std::size_t offset = 0) {
        for (std::size_t f = 0; f < editor.FieldCount(); ++f)
            if (editor.Field(f).name == name && editor.Field(f).controlOffset == offset) return {f, index};
        ADD_FAILURE() << "no field " << name;
        return {};
    }
};

}  // namespace qm740::testing
