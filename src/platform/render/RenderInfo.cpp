// Placeholder until the renderer lands.
namespace ember {}
