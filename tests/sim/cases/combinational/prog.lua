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

   signal( "x", BIT, OUTPUT )
   signal( "y", BIT, OUTPUT )
   signal( "z", BIT, OUTPUT )
   signal( "w", BIT, OUTPUT )
   signal( "c", BIT, OUTPUT )
   signal( "e", BIT, OUTPUT )
   signal( "bb", BIT, OUTPUT )
   signal( "bs", BIT, OUTPUT )
   signal( "ml", BIT, OUTPUT )

   -- Internal variables:

   signal( "n", INT, INTERN )
   signal( "i16", INT, INTERN )
   signal( "i8", SINT, INTERN )
   signal( "u16", UINT, INTERN )
   signal( "u8", USINT, INTERN )
   signal( "d32", DINT, INTERN )
   signal( "qd", INT, INTERN )
   signal( "md", INT, INTERN )
   signal( "nb", INT, INTERN )
   signal( "ng", INT, INTERN )
   signal( "b8", USINT, INTERN )
   signal( "fo", INT, INTERN )
   signal( "nd", INT, INTERN )
   signal( "nm", INT, INTERN )
   signal( "gx", INT, INTERN )
   signal( "lc", INT, INTERN )
   signal( "ba", BIT_VECTOR, 4, INTERN )

   -- Alias variables:


   -- Init values
   a = bit( 0 )
   b = bit( 0 )
   x = bit( 0 )
   y = bit( 0 )
   z = bit( 0 )
   w = bit( 0 )
   c = bit( 0 )
   e = bit( 0 )
   bb = bit( 0 )
   bs = bit( 0 )
   ml = bit( 0 )
   n = int( 65535 )
   i16 = int( 0 )
   i8 = sint( 0 )
   u16 = uint( 0 )
   u8 = usint( 0 )
   d32 = dint( 0 )
   qd = int( 0 )
   md = int( 0 )
   nb = int( 0 )
   ng = int( 0 )
   b8 = usint( 0 )
   fo = int( 0 )
   nd = int( 0 )
   nm = int( 0 )
   gx = int( 0 )
   lc = int( 0 )
   ba = bit_array( 0, 4 )
end

   -- User-defined functions

function f( x, y )
   local f = int( 0 )

   if x then
      f = y + int( 1 )
   end
   return f
end

function g( b )
   local r = b ~ a
   return r
end

function simulate()
   POR.POL = HIGH
   POR.MODE = SINGLE_SHOT
   POR_delayed.POL = HIGH
   POR_delayed.MODE = SINGLE_SHOT

   n = int( n + int( 1 ) )
   x = bit( a and not b )
   y = bit( a ~= b )
   z = bit( a | b )
   w = bit( ~a & b )
   c = bit( n >= int( 1000 ) )
   e = bit( n == int( 7 ) )
   ml = a | b
      & c
   i16 = int( n * int( 300 ) )
   i8 = sint( n * sint( 3 ) )
   u16 = uint( int( 0 ) - n )
   u8 = usint( n * usint( 7 ) )
   d32 = dint( n * n * dint( 1000 ) )
   qd = int( ( int( 0 ) - n ) / int( 7 ) )
   md = int( n % int( 7 ) )
   nb = int( ~n )
   ng = int( -n )
   ba = bit_array( n * bit_array( 3, 4 ), 4 )
   bs = bit( ba ( 1 ) )
   bb = bit( n )
   if a then
      b8 = n * int( 3 )
   else
      b8 = n
   end
   fo = int( f( a, n ) )
   nd = int( ( n / int( 7 ) ) * int( 7 ) )
   nm = int( ( int( 0 ) - n ) % int( 7 ) )
   gx = int( g( n ) )
   lc = int( n + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) + int( 1 ) - int( 1 ) )
end

