// Registers the playable ad's types: its settings asset and its components.
#pragma once

void RegisterPlayableTypes();
