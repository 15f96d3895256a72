#pragma once
// A test controller shared by the animator's tests.

// The shape of a generated creature's controller: idle and run loops, an
// attack with its hit frame, death from any state.
inline constexpr const char* kCreature = R"({
  "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"},
                  {"name": "Death", "type": "trigger"} ],
  "clips": [
    {"name": "Idle", "builder": "IdleBob", "target": "Body"},
    {"name": "Run", "builder": "RunCycle", "legs": ["LegL", "LegR"], "target": "Body", "length": 0.5},
    {"name": "Attack", "builder": "AttackLunge", "target": "Body", "length": 0.6, "hitTime": 0.3},
    {"name": "Death", "builder": "DeathFall", "target": "Body"}
  ],
  "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
      {"to": "Attack", "conditions": [ {"parameter": "Attack"} ]},
      {"to": "Run", "conditions": [ {"parameter": "Run"} ], "duration": 0.1} ]},
    {"name": "Run", "clip": "Run", "loop": true, "transitions": [
      {"to": "Attack", "conditions": [ {"parameter": "Attack"} ]},
      {"to": "Idle", "conditions": [ {"parameter": "Run", "mode": "ifNot"} ], "duration": 0.1} ]},
    {"name": "Attack", "clip": "Attack", "transitions": [ {"to": "Idle", "exitTime": 1} ]},
    {"name": "Death", "clip": "Death"}
  ],
  "anyState": [ {"to": "Death", "conditions": [ {"parameter": "Death"} ]} ]
})";
