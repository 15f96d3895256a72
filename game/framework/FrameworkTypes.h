#pragma once

namespace Ostrel {

// Makes the framework's components and assets (Pool, GameConfig, Image) known
// to content by name, and maps the resource paths it loads by ("Pooling",
// "Prefabs"). Safe to call more than once.
void RegisterFrameworkTypes();

}  // namespace Ostrel
