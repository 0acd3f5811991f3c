
double nearest_factorial(double) { return 1.0; }
