#pragma once
// The game's level templates, in play order. One level for now: a placeholder ground with a few
// blocks where the city will stand.
namespace Harrowmint {
struct TemplatesContainer;
}

namespace Orv::Wardhopper {

// Lives for the whole process: copied levels remember the template that made them.
const Harrowmint::TemplatesContainer& LevelTemplates();

} // namespace Orv::Wardhopper
