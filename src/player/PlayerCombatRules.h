#pragma once
// The numbers of fighting: what the weapons deal, what the armours take off, and the
// fixed parts of the two scripted boss fights.

namespace combat {

// The best weapon held (objects 10 to 18), 3 bare-handed.
int WeaponDamage();
// The best armour held (objects 19 to 25), 0 without.
int ArmorValue();
// What a hit of `damage` costs against `armor`: never less than 1.
int DamageTaken(int damage, int armor);

constexpr int kCatchingNet = 131;   // the only way to hit a "chicken" kind

// The Cinder Warden cracks one floor tile per hit, at most every few seconds.
constexpr int kFloorBoss = 30;
constexpr float kFloorCrackCooldown = 4.0f;
struct s_FloorCrack {
  int condition, x, y;
};
constexpr int kFloorCrackCount = 15;
extern const s_FloorCrack kFloorCracks[kFloorCrackCount];
// Its guards, which never come back once it is beaten.
constexpr int kFloorBossGuardsFirst = 1916, kFloorBossGuardsLast = 1929;

// The frost wyrm calls three waves as its health falls.
constexpr int kWaveBoss = 49;
constexpr int kFirstMinion = 50, kLastMinion = 52;
struct s_Wave {
  int condition;
  int percent;              // of its starting health, at or below which it calls
  int firstSpawn, lastSpawn;
};
constexpr int kWaveCount = 3;
extern const s_Wave kWaves[kWaveCount];

}  // namespace combat
