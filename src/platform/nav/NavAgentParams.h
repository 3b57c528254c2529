#pragma once
// How one agent moves. Speeds in metres per second, angular speed in degrees per second.
namespace ember {

struct NavAgentParams {
    float speed = 3.5f;
    float acceleration = 8.0f;
    float angularSpeed = 120.0f;
    float stoppingDistance = 0.0f;  // the agent brakes to halt this far short of its destination
    float radius = 0.5f;
    float height = 2.0f;

    bool operator==(const NavAgentParams&) const = default;
};

}  // namespace ember
