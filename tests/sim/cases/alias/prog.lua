-- Thu Dec 31 12:00:00 2026
-- **********************************************************
-- VANTIX_5 V5.00 generated LUA-Code
-- Destination PLC: KQ3

function init( delta, time )
   -- Simulation time, time delta etc:

   min, sec, ms, us, ns = set_simulation_delta( delta )
   -- Simulation time in seconds for offline simulation
   -- Has no effect on the online simulation

   set_simulation_time( time )
   -- System input variables (clock, reset):

   signal( "appclk", TIMER, SYSTEM )
   appclk = timer( 500 * ns )

   signal( "POR", TIMER, SYSTEM )
   POR = timer( 10 * ns )

   signal( "POR_delayed", TIMER, SYSTEM )
   POR_delayed = timer( 100 * ns )


   -- Input variables:

   signal( "a", BIT, INPUT )
   signal( "b", BIT, INPUT )

   -- Output variables:

   signal( "G2", BIT, OUTPUT )
   signal( "G1", BIT, OUTPUT )
   signal( "G0", BIT, OUTPUT )
   signal( "H1", BIT, OUTPUT )
   signal( "H0", BIT, OUTPUT )

   -- Internal variables:

   signal( "v", USINT, INTERN )

   -- Alias variables:

   signal( "G", BIT_ALIAS, OUTPUT )
   G = bit_alias{ "G2", "G1", "G0" }
   signal( "H", BIT_ALIAS, OUTPUT )
   H = bit_alias{ "H1", "H0" }

   -- Init values
   a = bit( 0 )
   b = bit( 0 )
   G2 = bit( 0 )
   G1 = bit( 0 )
   G0 = bit( 0 )
   H1 = bit( 0 )
   H0 = bit( 0 )
   v = usint( 0 )
end

   -- User-defined functions

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   G2 = bit( a )
   G1 = bit( b )
   G0 = bit(1)
   v = usint( G )
   H = bit_array( v + usint( 1 ), 2 )
end

