// Placeholder translation unit until the game's own types land.
namespace emberwood {}
